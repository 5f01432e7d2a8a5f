#pragma once
// Which parameters belong to which of Brivant's modules: the ten modules with a solo, the six
// dynamics modules with a side chain and the two limiters, the five bands of an equaliser and
// the link tables of the module pairs.
#include "products/Brivant/BrivantParameters.h"

namespace brivant {

// The modules with an on switch, a solo and a stereo placement, in the order the solos clear.
enum SoloModule : int {
  kSoloEq1,
  kSoloEq2,
  kSoloComp1,
  kSoloComp2,
  kSoloGate1,
  kSoloGate2,
  kSoloDeesser1,
  kSoloDeesser2,
  kSoloLimit1,
  kSoloLimit2,
  kSoloModules,
};

struct SoloModuleParams {
  int module;  // its code in the routing
  int offOn, solo, placement;
};

inline constexpr SoloModuleParams kSoloModuleParams[kSoloModules] = {
    {kEq1, kAllEQ0_offon, kFilter0_Solo, kFilter0_ProcMode},
    {kEq2, kAllEQ1_offon, kFilter0_Solo + kEqStride, kFilter0_ProcMode + kEqStride},
    {kComp1, kComp0_offon, kComp0_Solo, kComp0_ProcMode},
    {kComp2, kComp1_offon, kComp1_Solo, kComp1_ProcMode},
    {kGate1, kGate0_offon, kGate0_Solo, kGate0_ProcMode},
    {kGate2, kGate1_offon, kGate1_Solo, kGate1_ProcMode},
    {kDeesser1, kDees0_offon, kDees0_Solo, kDees0_ProcMode},
    {kDeesser2, kDees1_offon, kDees1_Solo, kDees1_ProcMode},
    {kLimit1, kLimit0_offon, kLimit0_Solo, kLimit0_ProcMode},
    {kLimit2, kLimit1_offon, kLimit1_Solo, kLimit1_ProcMode},
};

// The solo module of a routing code, -1 for the input meter, the noise stage and Sat.
constexpr int SoloModuleOf(int module) noexcept {
  for (int m = 0; m < kSoloModules; ++m)
    if (kSoloModuleParams[m].module == module) return m;
  return -1;
}

// A routing code's on switch, -1 for the input meter (always on) and an unknown code.
constexpr int ModuleOnSwitch(int module) noexcept {
  if (module == kNoise) return kAnalog_offon;
  if (module == kSat) return kSat_offon;
  const int solo = SoloModuleOf(module);
  return solo < 0 ? -1 : kSoloModuleParams[solo].offOn;
}

// The dynamics modules (those with a side chain) and the limiters, with their settings.
enum DynamicsModule : int {
  kDynComp1,
  kDynComp2,
  kDynGate1,
  kDynGate2,
  kDynDeesser1,
  kDynDeesser2,
  kDynamicsModules,
  kDynLimit1 = kDynamicsModules,
  kDynLimit2,
  kSettingsModules,
};

// The link tables: one per kind, its two modules side by side.
enum DynamicsKind : int { kKindComp, kKindGate, kKindDeesser, kKindLimit, kDynamicsKinds };
inline constexpr int kMaxLinks = 20;

struct SettingsModuleParams {
  int solo;  // its SoloModule
  int kind;
  int partner;  // the other module of the pair (SettingsModule)
  int linkSwitch;
  // The side-chain group, first to last (-1: none): mode, monitor, LC on, LC slope, LC F, HC
  // on, HC slope, HC F, LC/HC link.
  int sideChainFirst, sideChainLast;
  int settingsFirst, settingsLast;
};

inline constexpr SettingsModuleParams kSettingsModuleParams[kSettingsModules] = {
    {kSoloComp1, kKindComp, kDynComp2, kComp0_ModLink, kComp0_SCMode, kComp0_SCLCHCLink, kComp0_type, kComp0_mix},
    {kSoloComp2, kKindComp, kDynComp1, kComp0_ModLink, kComp1_SCMode, kComp1_SCLCHCLink, kComp1_type, kComp1_mix},
    {kSoloGate1, kKindGate, kDynGate2, kGate0_ModLink, kGate0_SCMode, kGate0_SCLCHCLink, kGate0_thres, kGate0_range},
    {kSoloGate2, kKindGate, kDynGate1, kGate0_ModLink, kGate1_SCMode, kGate1_SCLCHCLink, kGate1_thres, kGate1_range},
    {kSoloDeesser1, kKindDeesser, kDynDeesser2, kDees0_ModLink, kDees0_SCMode, kDees0_SCLCHCLink, kDees0_Type,
     kDees0_Listen},
    {kSoloDeesser2, kKindDeesser, kDynDeesser1, kDees0_ModLink, kDees1_SCMode, kDees1_SCLCHCLink, kDees1_Type,
     kDees1_Listen},
    {kSoloLimit1, kKindLimit, kDynLimit2, kLimit0_ModLink, -1, -1, kLimit0_Gain, kLimit0_Ceiling},
    {kSoloLimit2, kKindLimit, kDynLimit1, kLimit0_ModLink, -1, -1, kLimit1_Gain, kLimit1_Ceiling},
};

// Offsets in a side-chain group.
enum SideChainOffset : int {
  kScMode = 0,
  kScMonitor,
  kScLowCutOn,
  kScLowCutSlope,
  kScLowCut,
  kScHighCutOn,
  kScHighCutSlope,
  kScHighCut,
  kScLink,
};

// The settings module a parameter of a side-chain or settings group belongs to, -1 for none.
constexpr int SettingsModuleOf(int index) noexcept {
  for (int m = 0; m < kSettingsModules; ++m) {
    const SettingsModuleParams& p = kSettingsModuleParams[m];
    if ((index >= p.sideChainFirst && index <= p.sideChainLast && p.sideChainFirst >= 0) ||
        (index >= p.settingsFirst && index <= p.settingsLast))
      return m;
  }
  return -1;
}

// The five bands of an equaliser in the order the signal passes them; EQ2 adds kEqStride.
enum EqBand : int { kBandHF, kBandHMF, kBandMF, kBandLMF, kBandLF, kEqBands };

struct EqBandParams {
  int offOn, type, frequency, gain, q, solo;  // type -1: a bell only
  int shelfType, soloShelfType;               // the filter types of type 0: the shelf and its cut
};

inline constexpr EqBandParams kEqBandParams[kEqBands] = {
    {kFilter0HF_offon, kFilter0HF_type, kFilter0HF_freq, kFilter0HF_gain, kFilter0HF_q, kFilter0HF_solo, 3, 1},
    {kFilter0HMF_offon, -1, kFilter0HMF_freq, kFilter0HMF_gain, kFilter0HMF_q, kFilter0HMF_solo, 0, 5},
    {kFilter0MF_offon, -1, kFilter0MF_freq, kFilter0MF_gain, kFilter0MF_q, kFilter0MF_solo, 0, 5},
    {kFilter0LMF_offon, -1, kFilter0LMF_freq, kFilter0LMF_gain, kFilter0LMF_q, kFilter0LMF_solo, 0, 5},
    {kFilter0LF_offon, kFilter0LF_type, kFilter0LF_freq, kFilter0LF_gain, kFilter0LF_q, kFilter0LF_solo, 4, 2},
};

// The EQ1 band a parameter of a band belongs to (EQ2's taken back by kEqStride first), -1 for none.
constexpr int EqBandOf(int eq1Index) noexcept {
  for (int b = 0; b < kEqBands; ++b) {
    const EqBandParams& p = kEqBandParams[b];
    if (eq1Index >= p.offOn && eq1Index <= p.solo) return b;
  }
  return -1;
}

}  // namespace brivant
