#pragma once
// Halvora's parameter indices and the command codes its editor sends through the
// parameter-change operation (indices above the last parameter).

namespace halvora {

enum Parameter : int {
  kGuiScale = 0, kGuiLayout, kToggleTooltips, kSync, kPlay, kWriteAutomationData, kPreGain, kDisplayMode, kSetup,
  kSetupPage,
  kOutIL = 10, kOutSL, kOutML, kOutLRA, kOutPLR, kOutPSR, kOutPeak, kOutDialogPercentage, kOutDialogPresence,
  kOutSLMax, kOutMLMax, kOutLRALow, kOutLRAHigh, kOutPeakMax, kOutILMaxAlert, kOutSLMaxAlert, kOutMLMaxAlert,
  kOutPeakMaxAlert,
  kGraphTimescale = 28, kGraphScroll, kGraphIL, kGraphSL, kGraphML, kGraphLRA, kGraphAlertLM, kGraphAlertPeak,
  kGraphLoudnessTarget, kGraphAlertRange, kGraphDialogPresence, kGraphStore, kDistributionDisplayMode, kGraphPLR,
  kGraphPSR,
  kChannelConfig = 43, kChannelRouting, kLMChannelCalcMode, kUnitMode, kRefOffset, kLoudnessTarget, kPeakLimit,
  kGateMode, kILAbsGate, kILRelGate, kSLIntWindow, kMLIntWindow, kWFilterMode, kWFilterLCFreq, kWFilterLCSlope,
  kWFilterHCFreq, kWFilterHCSlope, kLRangeMode, kTruePeakMode, kTimerMode,
  kFirstAlert = 63,  // fifteen triplets of Mode, Level, Period, in the order of kAlertFamilies
  kLMOverLevel = 108, kMaxValLM, kMeterSplitLM1, kMeterSplitLM2, kMeterSplitLM3, kMeterSplitLM4, kMinValLM,
  kScaleLabelModeLM, kFirstLMColour,  // 116..121
  kPeakOverLevel = 122, kMaxValPK, kMeterSplitPK1, kMeterSplitPK2, kMeterSplitPK3, kMeterSplitPK4, kMinValPK,
  kScaleLabelModePK, kFirstPKColour,  // 130..135
  kFirstReadoutColour = 136,          // 136..162: RVC11..13, then RVC21..74
  kExportDecimalFormat = 163, kExportCsvSeparator, kAutoExportLogCsv,
  kFirstCsvExportFlag = 166,  // 166..184, in the order of the CSV columns
  kTrigger = 187, kPxRTargetLevel, kSLTargetLevel, kEnableLimiter,
  kParameterCount = 191,
};

inline constexpr int kAlertCount = 15;
inline constexpr int kCsvColumnCount = 19;
inline constexpr int kColourCount = 6 + 6 + 27;
inline constexpr int kOutputCount = 18;

// The alert families in parameter order; family f has the parameters kFirstAlert + 3f (Mode),
// + 1 (Level), + 2 (Period).
enum AlertFamily : int {
  kILMin = 0, kILDialMin, kSLMin, kMLMin, kILMax, kILDialMax, kSLMax, kMLMax, kTPMax, kPeakMax, kLRAMin,
  kLRADialMin, kPLRMin, kPSRMin, kDialogMin,
};

enum Command : int {
  kResetMeasurement = 193, kExportCsv, kNameCsvExport, kExportLog, kNameLogExport, kPresetSaved, kSaveDefaultPreset,
  kMatchIL, kMatchSLMax, kMatchMLMax,
  kResetILAlerts = 204, kResetSLAlerts, kResetMLAlerts, kResetRangeAlerts, kResetPeakAlerts, kResetChannelPeaks,
  kLoadReadoutColours = 212, kSaveReadoutColours, kDefaultReadoutColours, kLoadLoudnessMeterColours,
  kSaveLoudnessMeterColours, kDefaultLoudnessMeterColours, kLoadPeakMeterColours, kSavePeakMeterColours,
  kDefaultPeakMeterColours, kSetMarker, kClearMarker, kStoreMemory, kClearMemory, kChooseExportFolder,
  kGraphCommand = 226,
};

}  // namespace halvora
