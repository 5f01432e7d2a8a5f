#pragma once
// Orrisan's parameter indices and the editor's command codes. Twelve band blocks of kFilterParams
// parameters start at kFilterActive; a band's parameter is kFilter<Offset> + band * kFilterParams,
// in the order of EqBandField (EqEngine.h).
#include "framework/core/PresetParamEntry.h"
#include "products/Pellinor/dsp/EqBandState.h"
#include "products/Pellinor/dsp/EqPresetTables.h"

namespace orrisan {

inline constexpr int kBands = EqBandState::kBands;
inline constexpr int kFilterParams = 8;

enum Param : int {
  kOsMode = 0,
  kAb = 1,  // 1: the bands are heard; 0: the dry signal
  kFilterMode = 2,
  kFilterActive = 3,
  kFilterType = 4,
  kFilterSource = 5,  // "ChMode"
  kFilterSlope = 6,
  kFilterGain = 7,
  kFilterFreq = 8,
  kFilterQ = 9,
  kFilterSolo = 10,
  kFScale = 99,
  kFOffset = 100,
  kGScale = 101,
  kDbOffset = 102,
  kSpectrumSlope = 103,
  kPreFilterSpectrum = 104,
  kPostFilterSpectrum = 105,
  kHold = 106,
  kAnalyzerMode = 107,
  kPhase = 108,
  kOutputGain = 109,
  kShowReference = 110,
  kRefAgv = 111,
  kAnalyzerShowGrid = 112,
  kAnalyzerSpeed = 113,
  kShowAddEqCurves = 114,
  kShowMusicalNote = 115,
  kEqCheatSheet = 116,
  kLargeScope = 117,
  kLinkEq = 118,
  kEqScale = 119,
  kShowCurveAll = 120,  // then Left, Right, Mid and Side
  kShowCurveSide = 124,
  kSmoothSpectrumCurve = 125,
  kShowOnlySelectedCurve = 126,
  kShowMax = 127,
  kHiResAnalyzer = 128,
  kFrequencyTracking = 129,
  kSpectrogramMode = 130,
  kReset = 131,
  kPredictivePostSpectrum = 132,
  kMainMeterMode = 133,         // the detector
  kMainMeterChannelMode = 134,  // the signal pair, named "Main Meter Mode" as well
  kFennickLiteMode = 135,
  kToggleTooltips = 136,
  kNumParams = 137,
};

// Codes of the editor's controls that are bound to no parameter, handled by the parameter-change
// operation with the parameters.
enum ControlCode : int {
  kCodeScope = 140,
  kCodeRebuildPresetList = 141,  // after "Save Preset..."
  kCodeSaveDefaultPreset = 142,
  kCodeSaveReference = 144,
  kCodeLoadReference = 145,
  kCodeResetAnalyzer = 146,
  // Per meter: bar, hold line, maximum text, peak LED; the first two are ignored.
  kCodeFirstMeter = 147,
  kCodeMeterAMaximum = 149,
  kCodeMeterAOver = 150,
  kCodeMeterBMaximum = 153,
  kCodeMeterBOver = 154,
};

constexpr int BandParam(int band, int offset) noexcept { return offset + band * kFilterParams; }

// The 86 parameters that presets carry and selective reads restore: "OS Mode", "Filter Mode" and
// each band's Active, Type, ChMode, Slope, Gain, Freq and Q.
extern const PresetParamEntry* const kNamedParameterTable;
inline constexpr int kNamedParameterCount = 86;
inline constexpr EqPresetLayout kPresetLayout{kOsMode, kFilterMode, kFilterActive, kFilterParams};

}  // namespace orrisan
