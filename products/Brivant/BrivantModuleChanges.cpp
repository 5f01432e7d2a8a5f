// The parameter changes of the modules' settings: the equalisers' parts and bands with their
// solos, the dynamics modules' side chains (the low and high cut kept an interval apart, the one
// side-chain monitor) and settings, and the linked module pairs. Part of the parameter-change
// operation (BrivantParameterChanges.cpp), under the instance lock.
#include <cmath>

#include "products/Brivant/Brivant.h"

using namespace brivant;

// Writes 0 to the band solos of equaliser e before the wanted value: the cleared set includes
// soloParameter itself, so the two steps cannot change places. kEqBandParams holds EQ1 indexes,
// hence the stride, while soloParameter arrives with its stride already added.
void Brivant::SetEqBandSolo(int e, int soloParameter, int value, bool keepOthers) {
  if (!keepOthers)
    for (const EqBandParams& band : kEqBandParams) SetAndEnter(band.solo + e * kEqStride, 0);
  SetAndEnter(soloParameter, value);
}

// Takes EQ2's stride off once so that both equalisers share the tests against EQ1's indexes.
// SwitchOn is reached only on a gesture, so automation or a preset load does not turn on the
// equaliser or a band by itself.
void Brivant::ApplyEqChange(int index, bool gesture, bool keepOthers) {
  const int e = index >= kAllEQ1_offon ? 1 : 0;
  const int o = e * kEqStride;
  const int eq1Index = index - o;
  const int moduleSwitch = kAllEQ0_offon + o;
  if (eq1Index <= kFilter0_Solo) {
    ApplyModuleSwitchChange(index, gesture, keepOthers);
    return;
  }
  // The high-pass and the low-pass: frequency and slope.
  for (const bool highPass : {true, false}) {
    const int frequency = (highPass ? kFilter0HP_freq : kFilter0LP_freq) + o;
    const int slope = (highPass ? kFilter0HP_slope : kFilter0LP_slope) + o;
    if (index != frequency && index != slope) continue;
    // The single | polls both mirrors. With || a changed frequency would skip the slope's poll and
    // leave that mirror behind.
    const bool changed = PollParameterChange(mirror[frequency], frequency) | PollParameterChange(mirror[slope], slope);
    if (!changed) return;
    UpdateEqCut(e, highPass);
    if (gesture) {
      SwitchOn(moduleSwitch);
      SwitchOn((highPass ? kFilter0HP_offon : kFilter0LP_offon) + o);
    }
    return;
  }
  const int b = EqBandOf(eq1Index);
  if (b < 0 || eq1Index == kFilter0HP_offon || eq1Index == kFilter0LP_offon) {
    mirror[index] = ParameterAt(index)->value;  // the part switches
    return;
  }
  const EqBandParams& band = kEqBandParams[b];
  if (eq1Index == band.offOn) {
    mirror[index] = ParameterAt(index)->value;
    return;
  }
  if (eq1Index == band.solo) {
    if (!PollParameterChange(mirror[index], index) || !gesture) return;
    SetEqBandSolo(e, index, static_cast<int>(mirror[index]), keepOthers);
    SwitchOn(moduleSwitch);
    SwitchOn(band.offOn + o);
    return;
  }
  bool changed = false;
  // All are polled whichever one was edited. HMF, MF and LMF have type -1, which has to be skipped
  // before o is added, or it would become the index of another parameter.
  for (int i : {band.type, band.frequency, band.gain, band.q})
    if (i >= 0) changed |= PollParameterChange(mirror[i + o], i + o);
  if (!changed) return;
  UpdateEqBand(e, b, index);
  if (gesture) {
    SwitchOn(moduleSwitch);
    SwitchOn(band.offOn + o);
  }
}

void Brivant::SetSideChainMonitor(int monitorParameter, int value) {
  // Stops at kDynamicsModules because the limiters have sideChainFirst -1: adding kScMonitor (1)
  // would write 0 to parameter 0.
  for (int m = 0; m < kDynamicsModules; ++m) SetAndEnter(kSettingsModuleParams[m].sideChainFirst + kScMonitor, 0);
  SetAndEnter(monitorParameter, value);
}

void Brivant::ApplyDynamicsChange(int module, int index, bool gesture) {
  const SettingsModuleParams& p = kSettingsModuleParams[module];
  if (p.sideChainFirst >= 0 && index >= p.sideChainFirst && index <= p.sideChainLast)
    ApplySideChainChange(module, index, gesture);
  else
    ApplySettingsChange(module, index, gesture);
}

void Brivant::ApplySideChainChange(int module, int index, bool gesture) {
  const SettingsModuleParams& p = kSettingsModuleParams[module];
  const int sc = p.sideChainFirst;
  (void)index;
  // Read before Take refreshes the mirrors below; afterwards the old distance between the cuts
  // could not be worked out.
  const double oldLowCut = mirror[sc + kScLowCut], oldHighCut = mirror[sc + kScHighCut];
  LinkedParameterPair* pairs = links[p.kind];
  bool changed = false;
  for (int i = sc; i <= p.sideChainLast; ++i) {
    if (i == sc + kScMonitor) continue;
    for (int k = 0; k < linkCount[p.kind]; ++k) changed |= pairs[k].Take(i);
  }
  // The monitor has no row in the link tables, so it is polled here, and its value is not passed
  // on to the partner.
  changed |= PollParameterChange(mirror[sc + kScMonitor], sc + kScMonitor);
  if (!changed) return;
  if (gesture && mirror[sc + kScLink] != 0 && oldLowCut > 0 && oldHighCut > 0) {
    // The band between the cuts keeps its width in octaves.
    const double width = std::log10(oldHighCut) - std::log10(oldLowCut);
    // From 300 and 3400 Hz, moving the high cut to 6800 gives log10(6800) - 1.054 = 2.778, so the
    // low cut goes to 600 Hz. The high cut is tested first: if both moved by more than 0.1, the
    // low cut is derived from it.
    if (std::abs(mirror[sc + kScHighCut] - oldHighCut) > 0.1) {
      SetAndEnter(sc + kScLowCut, std::pow(10.0, std::log10(mirror[sc + kScHighCut]) - width));
    } else if (std::abs(mirror[sc + kScLowCut] - oldLowCut) > 0.1) {
      SetAndEnter(sc + kScHighCut, std::pow(10.0, std::log10(mirror[sc + kScLowCut]) + width));
    }
  }
  UpdateSideChain(module);
  if (!gesture) return;
  // Of the six side-chain monitors only the one last edited can be on.
  SetSideChainMonitor(sc + kScMonitor, static_cast<int>(mirror[sc + kScMonitor]));
  if (mirror[p.linkSwitch] == 0) return;
  // Runs after the cuts were adjusted, so the partner follows the derived cut as well as the
  // edited one.
  for (int i = sc; i <= p.sideChainLast; ++i)
    for (int k = 0; k < linkCount[p.kind]; ++k) pairs[k].Follow(i);
  UpdateSideChain(p.partner);
}

void Brivant::ApplySettingsChange(int module, int index, bool gesture) {
  (void)index;
  const SettingsModuleParams& p = kSettingsModuleParams[module];
  LinkedParameterPair* pairs = links[p.kind];
  bool changed = false;
  for (int i = p.settingsFirst; i <= p.settingsLast; ++i)
    for (int k = 0; k < linkCount[p.kind]; ++k) changed |= pairs[k].Take(i);
  if (!changed) return;
  UpdateDynamics(module);
  if (!gesture) return;
  SwitchOn(kSoloModuleParams[p.solo].offOn);
  if (mirror[p.linkSwitch] == 0) return;
  for (int i = p.settingsFirst; i <= p.settingsLast; ++i)
    for (int k = 0; k < linkCount[p.kind]; ++k) pairs[k].Follow(i);
  UpdateDynamics(p.partner);
  SwitchOn(kSoloModuleParams[kSettingsModuleParams[p.partner].solo].offOn);
}
