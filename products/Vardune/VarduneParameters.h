#pragma once
// Vardune's parameter indices: four global parameters, six band blocks of kBandParams from
// kFirstBand (a band's setting k is BandParam(band, k)), the display, metering and output
// parameters from kFScale; then the codes of the editor's commands.
#include "framework/core/PresetParamEntry.h"

namespace vardune {

inline constexpr int kBands = 6;
inline constexpr int kBandParams = 13;

enum Param : int {
  kGuiScale = 0,
  kOsMode = 1,
  kAb = 2,  // 0 leaves the band chain out
  kAnalyzerMode = 3,
  kFirstBand = 4,
  kFScale = 82,
  kFOffset = 83,
  kGScale = 84,
  kDbOffset = 85,
  kSlope = 86,
  kPreFilterSpectrum = 87,
  kSidechainSpectrum = 88,
  kPostFilterSpectrum = 89,
  kHold = 90,
  kAnalyzerShowGrid = 91,
  kShowPreFilterCurves = 92,
  kLinkEq = 93,
  kEqScale = 94,
  kOutputGain = 95,
  kAnalyzerSpeed = 96,
  kShowMusicalNote = 97,
  kEqCheatSheet = 98,
  kShowCurveAll = 99,  // then Left, Right, Mid, Side
  kSmoothSpectrumCurve = 104,
  kShowOnlySelectedCurve = 105,
  kShowMax = 106,
  kHiResAnalyzer = 107,
  kFrequencyTracking = 108,
  kSpectrogramMode = 109,
  kPredictivePostSpectrum = 110,
  kLargeScope = 111,
  kMix = 112,
  kToggleTooltips = 113,
  kGrMeterMode = 114,
  kMainMeterMode = 115,
  kMainChannelMode = 116,
  kFennickLiteMode = 117,
  kMonitor = 118,
  kDeltaSpectrum = 119,
  kNumParams = 120,
};

// A band's settings, in the order of its block.
enum BandSetting : int {
  kActive = 0,  // 0 off, 1 static, 2 dynamic
  kType = 1,
  kChMode = 2,
  kFreq = 3,
  kQ = 4,
  kMakeup = 5,
  kThreshold = 6,
  kRatio = 7,
  kAttack = 8,
  kRelease = 9,
  kRange = 10,
  kSolo = 11,
  kExtSc = 12,  // 0 Internal, 1 Internal+, 2 Side-Chain, 3 Side-Chain+
};

constexpr int BandParam(int band, int setting) noexcept { return kFirstBand + band * kBandParams + setting; }

enum ActiveMode : int { kOff = 0, kStatic = 1, kDynamic = 2 };

// "ExtSC": whether the band's detector hears the side chain, and whether through its filter.
constexpr bool UsesSideChain(int extSc) noexcept { return extSc == 2 || extSc == 3; }
constexpr bool FiltersDetector(int extSc) noexcept { return extSc == 0 || extSc == 2; }

// "OS Mode" 0, 1, 2: the factors 1, 2, 4; anything else 1.
constexpr int OversamplingFactor(int osMode) noexcept { return osMode == 1 ? 2 : osMode == 2 ? 4 : 1; }

// The parameters a preset carries: "OS Mode" and per band its settings but Solo and ExtSC.
inline constexpr int kNamedParameterCount = 67;
extern const PresetParamEntry kNamedParameterTable[kNamedParameterCount + 1];

}  // namespace vardune
