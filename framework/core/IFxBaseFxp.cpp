// VST2 program files (".fxp") read into the current program slot.
#include <cmath>
#include <string>

#include "framework/core/FileBytes.h"
#include "framework/core/FxpProgramFile.h"
#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/SplitPath.h"

// The size is checked first because IStateBuffer counts in int, and an append that comes up short
// fails the load before any state is touched.
bool IFxBase::LoadFxpFile(const char* path, bool applyOnly) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes) || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  IStateBuffer file;
  if (file.AppendBytes(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size())) return false;
  // RTAS hosts show programs by slot name: the slot takes the file's name there.
  char name[kSplitPathOutputSize] = "";
  if (FormatId() == kFormatRTAS) SplitPath(path, nullptr, name, nullptr);
  return LoadFxpData(file, applyOnly, name[0] ? name : nullptr);
}

// A file for another plug-in or with a different parameter count is refused before the lock is
// taken and before anything changes.
bool IFxBase::LoadFxpData(const IStateBuffer& file, bool applyOnly, const char* slotName) {
  FxpProgramFile fxp;
  if (!fxp.Parse(file) || fxp.pluginId != uniqueId || fxp.parameterCount != NumParameters()) return false;
  IScopedLock lock(&instanceLock);
  if (fxp.kind == FxpProgramFile::Kind::Chunk) {
    if (!doesChunks || ReadState(&file, fxp.chunkStart) < 0) return false;
  } else {
    for (int i = 0, n = NumParameters(); i < n; ++i) {
      const float value = fxp.ValueAt(file, i);
      // NaN would pass through a clamp unchanged, since comparisons with it are false, so it is
      // replaced by 0.
      ParameterAt(i)->SetFromNormalized(std::isnan(value) ? 0.0 : value);
    }
    // For a file of plain parameter values this ends the load with the values applied and the slot
    // and its name left alone.
    if (applyOnly) {
      ApplyAllParameterChanges();
      RequestHostRefresh();
      return true;
    }
  }
  ModifyCurrentPreset(slotName ? slotName : fxp.name);
  SelectPreset(currentPreset, false);
  RequestHostRefresh();
  return true;
}
