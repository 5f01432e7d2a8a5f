// The preset fillers of the program slots. Not written yet: until then every one reports
// failure and fills nothing.
#include "framework/core/IFxBase.h"

bool IFxBase::MakePresetFromValues(const char*, const double*) { return false; }

bool IFxBase::MakePresetFromNamedParams(const char*, int, const PresetParamValue*) { return false; }

bool IFxBase::MakePresetFromDefaults(const char*) { return false; }

bool IFxBase::SetPresetFromNamedParams(int, const char*, int, const PresetParamValue*) { return false; }

bool IFxBase::FillPresetFromNamedParams(PresetRecord*, const char*, int, const PresetParamValue*) { return false; }

bool IFxBase::FillPresetFromDefaults(PresetRecord*, const char*) { return false; }

bool IFxBase::AddPresetFromNamedParams(const char*, int, const PresetParamValue*) { return false; }
