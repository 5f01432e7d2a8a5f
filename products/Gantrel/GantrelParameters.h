#pragma once
// Gantrel's twelve parameters by their enumerators, the editor's command codes, the measurement
// modes and the parameters that presets carry.
#include "framework/core/PresetParamEntry.h"

namespace gantrel {

enum Param : int {
  kTooltips = 0,
  kMeasureMode = 1,
  kSync = 2,
  kMono = 3,
  kMatchMode = 4,
  kTargetLevel = 5,
  kCeiling = 6,
  kMatchGain = 7,
  kLimiter = 8,
  kMatch = 9,
  kBypass = 10,
  kResetMeter = 11,
  kNumParams = 12,
};

enum MeasureMode : int { kEbuIl = 0, kEbuSlMax = 1, kRmsIl = 2, kRmsSlMax = 3, kDialog = 4, kModeCount = 5 };
enum MatchMode : int { kMatchRelative = 0, kMatchAbsolute = 1 };

// What the editor's preset menu sends beside the parameters.
enum Command : int {
  kCommandRebuildPresetList = 14,  // a user preset was saved
  kCommandSaveDefaultPreset = 15,
};

// The host table's "wavelab": its activation restarts a synchronised measurement.
inline constexpr int kWaveLabHostId = 29;

// The parameters a preset carries: the measurement mode, the target and the ceiling.
extern const PresetParamEntry kPresetParameterTable[];

}  // namespace gantrel
