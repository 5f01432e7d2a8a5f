#pragma once
// Tesquel's parameter indices and the editor's action codes (the indices above the parameters
// that controls pass to the parameter-change operation).
struct PresetParamEntry;

namespace tesquel {

enum Parameter : int {
  kGuiScale = 0,
  kGuiLayout,
  kType,
  kSync,
  kWriteAutomationData,
  kRmsChannelConfig,
  kRmsGain,
  kRmsRefLevel,
  kRmsOffset,
  kRmsMeterMode,
  kRmsWindow,
  kRmsWeighting,
  kOutRmsIl,  // 12
  kOutRmsMl,
  kOutRmsMlMax,
  kOutRmsPeakMax,
  kOutRmsTpMax,
  kOutRmsCrest,
  kEbuChannelConfig,  // 18
  kEbuGain,
  kEbuRefLevel,
  kEbuOffset,
  kOutEbuIl,  // 22
  kOutEbuMl,
  kOutEbuMlMax,
  kOutEbuSl,
  kOutEbuSlMax,
  kOutEbuTpMax,
  kOutEbuLra,
  kDialChannelConfig,  // 29
  kDialGain,
  kDialRefLevel,
  kDialOffset,
  kDialShortWindow,
  kOutDialIl,  // 34
  kOutDialLra,
  kOutDialPercentage,
  kOutDialSl,
  kOutDialSlMax,
  kOutDialTpMax,
  kOutDialNlra,
  kReset,  // 41
  kToggleTooltips,
  kEnableTruePeak,
  kParameterCount
};

// The 14 parameters a preset sets (the store flags): the type and each type's channels,
// reference, offset and window; never the gains, the editor's settings or the outputs.
extern const PresetParamEntry kPresetParameterTable[];

enum MeterType : int { kTypeRms = 0, kTypeEbu = 1, kTypeDial = 2 };

// What the editor's controls ask for beyond editing a parameter.
enum Action : int {
  kMatchRmsIl = 46,
  kMatchRmsMlMax,
  kMatchRmsPeakMax,
  kMatchRmsTpMax,
  kMatchEbuIl,  // 50
  kMatchEbuSlMax,
  kMatchEbuMlMax,
  kMatchEbuTpMax,
  kMatchDialIl,  // 54
  kMatchDialSlMax,
  kMatchDialMlMax,
  kMatchDialTpMax,
  kResetScaleClick,  // 58: acts while Control and not Shift is held
  kResizeDrag,
  kResetScale,  // 60
  kPresetSaved,
  kSaveDefaultPreset,
};

}  // namespace tesquel
