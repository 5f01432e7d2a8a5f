#pragma once
// Tiverin's 29 parameters by their enumerators (the last one a placeholder that is never
// declared or read), the editor's command code and the value ranges the signal path relies on.

namespace tiverin {

enum Param : int {
  kByPass = 0,
  kProcessingMode = 1,
  kXOver1Freq = 2,
  kXOver2Freq = 3,
  kXOver3Freq = 4,
  kXOver4Freq = 5,
  kFilterSlope = 6,
  kLFMute = 7,
  kLMFMute = 8,
  kMFMute = 9,
  kHMFMute = 10,
  kHFMute = 11,
  kLFSolo = 12,
  kLMFSolo = 13,
  kMFSolo = 14,
  kHMFSolo = 15,
  kHFSolo = 16,
  kMonitorMode = 17,
  kDimOffOn = 18,
  kDimVal = 19,
  kOutputVolume = 20,
  kMonitorCenter = 21,
  kChRoute1 = 22,
  kChRoute2 = 23,
  kChRoute3 = 24,
  kChRoute4 = 25,
  kChRoute5 = 26,
  kEnableKeyboard = 27,
  kPlaceholder = 28,
  kNumParams = 29,
};

// The key-command control's code: a command key was pressed (the control keeps which).
inline constexpr int kCodeKeyCommand = 31;

inline constexpr int kBands = 5;  // LF, LMF, MF, HMF, HF
inline constexpr int kOutputPairs = 5;

// "Processing Mode" values.
enum ProcessingMode : int { kStereo = 0, kLeft = 1, kRight = 2, kMidSum = 3, kSideDiff = 4, kMultiChannel = 5 };

inline constexpr double kMinFrequency = 10, kMaxFrequency = 22000;

}  // namespace tiverin
