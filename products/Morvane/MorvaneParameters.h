#pragma once
// Morvane's parameter indices. Twelve band blocks of kFilterParams parameters start at
// kFilterActive; a band's parameter is kFilter<Offset> + band * kFilterParams.
#include "framework/core/PresetParamEntry.h"
#include "framework/core/PresetRecord.h"

namespace morvane {

inline constexpr int kBands = 12;
inline constexpr int kFilterParams = 8;

enum Param : int {
  kGuiScale = 0,
  kOsMode = 1,
  kAb = 2,  // bypasses the equalisation for comparison; not the A/B store's switch
  kFilterMode = 3,
  kFilterActive = 4,
  kFilterType = 5,
  kFilterSource = 6,  // "ChMode"
  kFilterSlope = 7,
  kFilterGain = 8,
  kFilterFreq = 9,
  kFilterQ = 10,
  kFilterSolo = 11,
  kOutputGain = 100,
  kVrdThreshold = 101,
  kVrdAttack = 102,
  kVrdRelease = 103,
  kVrdSelectivity = 104,
  kVrdSlope = 105,
  kVrdQuality = 106,
  kVrdMix = 107,
  kVrdChannelLink = 108,
  kScToggle = 109,
  kScMonitorToggle = 110,
  kVrdGrStrength = 111,
  kVrdMaxGr = 112,
  kVrdQualityOffline = 113,
  kOsModeOffline = 114,
  kVrdLinkQualityToRate = 115,
  kParameterAb = 116,
  kAnalyzerSource = 117,
  kMainMeterMode = 118,
  kMainMeterChannelMode = 119,
  kFennickLiteMode = 120,
  kDeltaMonitor = 121,
  kCurrentFilterNr = 122,
  kShowFilterParameter = 123,
  kEqCheatSheet = 124,
  kToggleTooltips = 125,
  kEqScale = 126,
  kGScale = 127,
  kShowSpectrumSlope = 128,
  kNumParams = 129,
};

// Codes of the editor's controls that are bound to no parameter, handled by the parameter-change
// operation with the parameters.
enum ControlCode : int {
  kCodeScope = 132,
  kCodeRebuildPresetList = 133,
  kCodeSaveDefaultPreset = 134,
  kCodeLeftMeter = 136,
  kCodeLeftMaxText = 138,
  kCodeLeftPeakLed = 139,
  kCodeRightMaxText = 142,
  kCodeRightPeakLed = 143,
  kCodeZoomOut = 144,
  kCodeZoomIn = 145,
  kCodePreviousFilter = 146,
  kCodeNextFilter = 147,
  kCodeAbCopy = 148,
};

constexpr int BandParam(int band, int offset) noexcept { return offset + band * kFilterParams; }

// The parameters a preset carries; a selective read (the preset menus) changes exactly these.
extern const PresetParamEntry kPresetParamTable[];

}  // namespace morvane
