#pragma once
// Heskel's fifteen parameters by their enumerators, the editor's click code and the named list
// the preset dump writes.
#include "framework/core/PresetParamEntry.h"

namespace heskel {

enum Param : int {
  kAB = 0,  // 1: the tilt is heard; 0: the dry path only
  kQuality = 1,
  kSlope = 2,
  kCFrequency = 3,
  kCProtection = 4,
  kAutoGain = 5,
  kLimitFreq = 6,
  kChanMode = 7,
  kChanMonitor = 8,
  kMix = 9,
  kGain = 10,
  kToggleTooltips = 11,
  kFilterMode = 12,
  kPlaceholder = 13,  // never declared nor read: it keeps the indexes
  kClipButton = 14,   // the clip LED's value, not for hosts
  kNumParams = 15,
};

// The leading parameters hosts see (and the RTAS build re-sends on a refresh).
inline constexpr int kHostParameters = kPlaceholder;

enum Quality : int { kLow = 0, kEco = 1, kMedium = 2, kHigh = 3, kMax = 4 };
// Stereo, Left, Right, Mid, Side: the values of "Mode" and "Monitor" alike.
enum ChannelMode : int { kStereo = 0, kLeft = 1, kRight = 2, kMid = 3, kSide = 4 };
enum FilterMode : int { kLinearPhase = 0, kMinimumPhase = 1 };

// The editor's invisible click area: with Shift, the preset dump beside the plug-in file.
inline constexpr int kClickPresetDump = 16;

// The kernel length of a Quality: 512 shifted left by 0, 1, 2, 4 or 6.
constexpr int KernelLength(int quality) noexcept {
  constexpr int kShift[] = {0, 1, 2, 4, 6};
  return 512 << kShift[quality < 0 ? 0 : quality > kMax ? kMax : quality];
}

// Parameters 0 to 10 as the dump writes them.
extern const PresetParamEntry kDumpTable[];

}  // namespace heskel
