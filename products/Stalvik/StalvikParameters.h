#pragma once
// Stalvik's 59 parameters by their enumerators, the editor's command codes, the modules of the
// six slots and the named-parameter table that presets are written and read by.
#include "framework/core/PresetParamEntry.h"

namespace stalvik {

enum Param : int {
  kos_mode = 0,
  kBypass = 1,
  kPhase = 2,
  kInVolume = 3,
  kOutVolume = 4,
  kAnalogoffon = 5,
  kGate_offon = 6,
  kGate_thres = 7,
  kGate_attack = 8,
  kGate_hold = 9,
  kGate_release = 10,
  kAllEQ_offon = 11,
  kFilterHP_offon = 12,
  kFilterHP_freq = 13,
  kFilterHP_slope = 14,
  kFilterLP_offon = 15,
  kFilterLP_freq = 16,
  kFilterLP_slope = 17,
  kFilterHF_offon = 18,
  kFilterHF_type = 19,
  kFilterHF_freq = 20,
  kFilterHF_gain = 21,
  kFilterHMF_offon = 22,
  kFilterHMF_freq = 23,
  kFilterHMF_gain = 24,
  kFilterHMF_q = 25,
  kFilterMF_offon = 26,
  kFilterMF_freq = 27,
  kFilterMF_gain = 28,
  kFilterMF_q = 29,
  kFilterLMF_offon = 30,
  kFilterLMF_freq = 31,
  kFilterLMF_gain = 32,
  kFilterLMF_q = 33,
  kFilterLF_offon = 34,
  kFilterLF_type = 35,
  kFilterLF_freq = 36,
  kFilterLF_gain = 37,
  kComp_offon = 38,
  kComp_prepost = 39,
  kComp_thres = 40,
  kComp_attack = 41,
  kComp_release = 42,
  kComp_ratio = 43,
  kComp_softhard = 44,
  kSat_val = 45,
  kVUMeter_mode = 46,
  kComp_makeupgain = 47,
  kComp_mix = 48,
  kSatMode = 49,
  kGate_rangemode = 50,
  kGate_range = 51,
  kRoutingOffOn = 52,
  kRoutingPos0 = 53,
  kRoutingPos1 = 54,
  kRoutingPos2 = 55,
  kRoutingPos3 = 56,
  kRoutingPos4 = 57,
  kRoutingPos5 = 58,
  kNumParams = 59,
};

inline constexpr int kSlots = 6;

// What the preset menu sends after it saved a user preset, and for "Save as Default".
enum Code : int { kCodeRebuildPresetList = 61, kCodeSaveDefaultPreset = 62 };

// The modules of the routed order: the value texts of "Pos0" to "Pos5".
enum Module : int { kInputMeter = 0, kGateModule = 1, kNoise = 2, kEq = 3, kCompressor = 4, kSaturation = 5 };

// "VUMeter Mode".
enum VuMode : int { kVuInput = 0, kVuOutput = 1, kVuGainReduction = 2, kVuGate = 3 };

// The named parameter list presets are written and read by, in the order of its rows: every
// parameter, kind 2 for the whole numbers and 4 for the doubles.
extern const PresetParamEntry kNamedParameterTable[];

}  // namespace stalvik
