#pragma once
// Drevik's 20 parameters by their enumerators, the editor's message codes and the named-parameter
// table that presets are written and read by.
#include "framework/core/PresetParamEntry.h"

namespace drevik {

enum Param : int {
  kOsMode = 0,
  kGain = 1,
  kAttack = 2,
  kRelease = 3,
  kAutoRelease = 4,
  kLookAhead = 5,
  kCeiling = 6,
  kDrive = 7,
  kChLink = 8,
  kMeterMode = 9,
  kLimitMode = 10,
  kSaturationMode = 11,
  kDummy2 = 12,  // "Dummy2" .. "Dummy9": placeholders nothing reads
  kDummy9 = 19,
  kNumParams = 20,
};

// Messages of the preset menu, above the parameters.
enum Message : int {
  kRebuildPresetList = 22,
  kSaveDefaultPreset = 23,
};

enum MeterMode : int { kMeterInput = 0, kMeterReduction = 1, kMeterOutput = 2 };

// What a selective preset load restores: every setting but "OS Mode", "Saturation Mode" and the
// placeholders.
extern const PresetParamEntry kNamedParameterTable[];

}  // namespace drevik
