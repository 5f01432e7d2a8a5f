#pragma once
// Palomet's parameters by their enumerators (27 declared of 38 slots; the rest keep a parameter
// object's initial state and nothing reads them), the editor code of the maker-logo area and the
// named-parameter table the "Reset" preset sets.
#include "framework/core/PresetParamEntry.h"

namespace palomet {

enum Param : int {
  kCurrentGain = 0,
  kFilterMode = 1,
  kLowCut = 2,
  kHighCut = 3,
  kMode = 4,
  kTargetLevel = 5,
  kSensitivity = 6,
  kPreDelay = 7,
  kNoiseLevel = 8,
  kRangeMin = 9,
  kRangeMax = 10,
  kIdleGain = 11,
  kVolume = 12,
  kAB = 13,
  kAutomation = 14,
  kSync = 15,
  kScopeXScale = 16,
  kScopeXOffset = 17,
  kScopeYScale = 18,
  kScopeYOffset = 19,
  kScopeInputOnOff = 20,
  kScopeOutputOnOff = 21,
  kScopeGainOnOff = 22,
  kScopeRideOnOff = 23,
  kScopePauseOnOff = 24,
  kScopeReset = 25,
  kScopeScreenOn = 26,
  kNumDeclared = 27,
  kNumParams = 38,
};

// The maker logo's area: with Shift held at the press, the preset text dump.
enum Message : int { kPresetDump = 39 };

// The 23 settings of the "Reset" preset and the preset text dump, ended by a null name.
extern const PresetParamEntry kNamedParameterTable[];

}  // namespace palomet
