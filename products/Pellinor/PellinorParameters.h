#pragma once
// Pellinor's parameter indices and the editor's command codes. Twelve band blocks of kFilterParams
// parameters start at kFilterActive; a band's parameter is kFilter<Offset> + band * kFilterParams.
#include "framework/core/PresetParamEntry.h"
#include "framework/core/PresetRecord.h"
#include "products/Pellinor/dsp/EqBandState.h"
#include "products/Pellinor/dsp/EqPresetTables.h"

namespace pellinor {

inline constexpr int kBands = EqBandState::kBands;
inline constexpr int kFilterParams = 8;

enum Param : int {
  kGuiScale = 0,
  kOsMode = 1,
  kAb = 2,  // 1: the bands are heard; 0: the dry signal
  kFilterMode = 3,
  kFilterActive = 4,
  kFilterType = 5,
  kFilterSource = 6,  // "ChMode"
  kFilterSlope = 7,
  kFilterGain = 8,
  kFilterFreq = 9,
  kFilterQ = 10,
  kFilterSolo = 11,
  kFScale = 100,
  kFOffset = 101,
  kGScale = 102,
  kDbOffset = 103,
  kSpectrumSlope = 104,
  kPreFilterSpectrum = 105,
  kPostFilterSpectrum = 106,
  kHold = 107,
  kAnalyzerMode = 108,
  kPhase = 109,
  kOutputGain = 110,
  kShowReference = 111,
  kRefAgv = 112,
  kAnalyzerShowGrid = 113,
  kAnalyzerSpeed = 114,
  kShowAddEqCurves = 115,
  kShowMusicalNote = 116,
  kEqCheatSheet = 117,
  kLargeScope = 118,
  kLinkEq = 119,
  kEqScale = 120,
  kShowCurveAll = 121,  // then Left, Right, Mid and Side
  kShowCurveSide = 125,
  kSmoothSpectrumCurve = 126,
  kShowOnlySelectedCurve = 127,
  kShowMax = 128,
  kHiResAnalyzer = 129,
  kFrequencyTracking = 130,
  kSpectrogramMode = 131,
  kPredictivePostSpectrum = 132,
  kDeltaSpectrum = 133,
  kMainMeterMode = 134,
  kMainMeterChannelMode = 135,
  kFennickLiteMode = 136,
  kToggleTooltips = 137,
  kNumParams = 138,
};

// Codes of the editor's controls that are bound to no parameter, handled by the parameter-change
// operation with the parameters.
enum ControlCode : int {
  kCodeScope = 141,
  kCodeRebuildPresetList = 142,
  kCodeSaveDefaultPreset = 143,
  kCodeSaveReference = 145,
  kCodeLoadReference = 146,
  kCodeResetView = 147,
  kCodeResetAnalysers = 148,
  kCodeFirstMeter = 149,  // four codes per meter: bar, marker, maximum text, over LED
  kCodeLastMeter = 156,
  kCodeEqZoomOut = 157,
  kCodeEqZoomIn = 158,
  kCodeFrequencyZoomOut = 159,
  kCodeFrequencyZoomIn = 160,
  kCodeViewReset = 161,
};

constexpr int BandParam(int band, int offset) noexcept { return offset + band * kFilterParams; }

// The 86 parameters that presets carry and selective reads restore: "OS Mode", "Filter Mode" and
// each band's Active, Type, ChMode, Slope, Gain, Freq and Q.
extern const PresetParamEntry* const kNamedParameterTable;
inline constexpr int kNamedParameterCount = 86;
inline constexpr EqPresetLayout kPresetLayout{kOsMode, kFilterMode, kFilterActive, kFilterParams};

}  // namespace pellinor
