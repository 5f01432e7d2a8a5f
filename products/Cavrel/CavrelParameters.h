#pragma once
// Cavrel's 22 parameters by their enumerators, the preset menu's two commands, and the values of
// the enumerated settings the meters and the editor read.

namespace cavrel {

enum Param : int {
  kGUIScale = 0,
  kGUILayout = 1,
  kMeterMode = 2,
  kButtonOnOff = 3,
  kReadoutOnOff = 4,
  kTheme = 5,
  kRedNeedleMode = 6,
  kPreGainLeft = 7,
  kPreGainRight = 8,
  kProcessingMode = 9,
  kProcessingMode1 = 10,
  kReset = 11,
  kRefLevelPeak = 12,
  kRefLevelEBU = 13,
  kRefLevelRMS = 14,
  kRefLevelVU = 15,
  kRefLevelPPM = 16,
  kDelay = 17,
  kFSP = 18,
  kGainLink = 19,
  kGainMatch = 20,
  kLabel = 21,
  kNumParams = 22,
};

// The preset menu's commands: the preset list built again, the settings saved as the default.
inline constexpr int kCodeRebuildPresetList = 24, kCodeSaveDefaultPreset = 25;

// "Meter Mode" values.
enum MeterMode : int { kPeak = 0, kRms = 1, kRmsPlus3 = 2, kEbuMl = 3, kEbuSl = 4, kVu = 5, kPpm = 6 };
// "Processing Mode" (one needle) values; "Processing Mode1" (two needles) is 0 left and right,
// 1 mid and side.
enum ProcessingMode : int { kStereo = 0, kLeft = 1, kRight = 2, kMid = 3, kSide = 4 };
// "GUI Layout" values.
enum Layout : int { kOneNeedle = 0, kTwoNeedles = 1 };
// "Theme" values.
enum Theme : int { kWhite = 0, kClassic = 1, kBlack = 2, kRetro = 3, kDeluxe = 4 };
inline constexpr int kThemeCount = 5;

// The reference level parameter each meter mode reads against.
constexpr int ReferenceParameter(int meterMode) noexcept {
  switch (meterMode) {
    case kRms:
    case kRmsPlus3:
      return kRefLevelRMS;
    case kEbuMl:
    case kEbuSl:
      return kRefLevelEBU;
    case kVu:
      return kRefLevelVU;
    case kPpm:
      return kRefLevelPPM;
    default:
      return kRefLevelPeak;
  }
}

// The over lamp lights this far above the reference in "PPM" (the programme meter's 6).
inline constexpr double kPpmOverDb = 8.0;
inline constexpr int kLabelLength = 255;  // the label's longest text
inline constexpr double kMinFramesPerSecond = 1, kMaxFramesPerSecond = 100;

}  // namespace cavrel
