#pragma once
// Ambrell's twenty-one parameters by their enumerators, the editor's command codes and the
// parameters that presets carry.
#include "framework/core/PresetParamEntry.h"

namespace ambrell {

enum Param : int {
  kOutGain = 0,  // the ride gain written for the host's automation, read back in the read mode
  kPower = 1,
  kLinkAR = 2,
  kAttack_ms = 3,
  kRelease_ms = 4,
  kAutoRel = 5,
  kTargetLevel_db = 6,
  kOutputGain_db = 7,
  kVuMeterMode = 8,
  kNoiseLevel_db = 9,
  kLinkMinMax = 10,
  kMinGain_db = 11,
  kMaxGain_db = 12,
  kIdleGain_db = 13,
  kPreDelay = 14,
  kPreFilter = 15,
  kLC_hz = 16,
  kHC_hz = 17,
  kFilterFocus = 18,
  kGainAutomationMode = 19,
  kSideChainMode = 20,
  kNumParams = 21,
};

enum VuMeterMode : int { kVuIn = 0, kVuOut = 1 };

// What the editor's preset menu sends beside the parameters.
enum Command : int {
  kCommandRebuildPresetList = 23,  // a user preset was saved
  kCommandSaveDefaultPreset = 24,
};

// The host that takes no change of the automation mode (the stored mode stays).
inline constexpr int kModeFixedHostId = 30;

// The parameters a preset carries: the ride's timing, range, noise level, pre-delay and
// pre-filter; the power, target, output gain, meter mode and both modes stay as they are.
extern const PresetParamEntry kPresetParameterTable[];

}  // namespace ambrell
