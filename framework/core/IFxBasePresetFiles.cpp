// XML preset files. Not written yet: until then every one reports failure and changes nothing.
#include "framework/core/IFxBase.h"

bool IFxBase::SavePresetXmlFile(const char*, const char*, const char*, const char*, const char*, const char*,
                                const char*, bool) {
  return false;
}

bool IFxBase::PresetXmlFileIsValid(const char*, const char*, const char*, const char*, const char*, const char*) {
  return false;
}

bool IFxBase::LoadPresetXmlFile(const char*, const char*, const char*, const char*, const char*, const char*,
                                HeapString*, bool) {
  return false;
}

bool IFxBase::LoadPresetXmlFileInto(const char*, const char*, const char*, PresetRecord*, const char*, const char*,
                                    const char*, bool) {
  return false;
}
