#pragma once
// Corvith's 29 parameters by their enumerators, the editor's command codes and the
// named-parameter table that presets are written and read by.
#include "framework/core/PresetParamEntry.h"

namespace corvith {

enum Param : int {
  kos_mode = 0,
  klisten_mode = 1,
  kin_cfg = 2,
  kin_enable_filter = 3,
  kMB_HP = 4,
  kMB_LP = 5,
  kMB_SL = 6,
  ksc_cfg = 7,
  kdet_cfg = 8,
  kdet_enable_filter = 9,
  kDF_HP = 10,
  kDF_LP = 11,
  kDF_SL = 12,
  kCL_type = 13,
  kLDet_mode = 14,
  kRMS_window = 15,
  kThreshold_db = 16,
  kGainStage_mode = 17,
  kRatio = 18,
  kKnee_db = 19,
  kAttack_ms = 20,
  kRelease_ms = 21,
  kAutoRelease = 22,
  kMakeupgain_db = 23,
  kAutoMakeupgain = 24,
  kdry_wet = 25,
  klookahead = 26,
  kmaxgr = 27,
  kHold_ms = 28,
  kNumParams = 29,
};

// What the editor's controls that are bound to no parameter send.
enum Command : int {
  kCommandMakeUpFromPeak = 30,  // the output peak taken up by "MakeUpGain" (Shift: 0.1 dB more)
  kCommandResetInputMeter = 31,
  kCommandResetDetectorMeter = 32,
  kCommandResetGainMeter = 33,
  kCommandResetOutputMeter = 34,
  kCommandRebuildPresetList = 36,
  kCommandSaveDefaultPreset = 37,
};

// Every parameter, as presets carry them.
extern const PresetParamEntry kNamedParameterTable[];

}  // namespace corvith
