// The parameter-change operation: the mirrors, the band, gate and compressor set-ups, the
// oversampling factor, the sections the user's edits switch on, the module slots, the editor's
// command codes and the latency. Runs under the instance lock; the values it enters itself come
// back through here and are ignored.
#include <algorithm>
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Stalvik/Stalvik.h"

using namespace stalvik;

namespace {

enum EqBand { kHp, kHf, kHmf, kMf, kLmf, kLf, kLp };

// The parameters of each band (-1: the band has none of that kind).
struct BandParameters {
  int on, type, frequency, gain, q, slope;
};
constexpr BandParameters kBandParameters[7] = {
    {kFilterHP_offon, -1, kFilterHP_freq, -1, -1, kFilterHP_slope},
    {kFilterHF_offon, kFilterHF_type, kFilterHF_freq, kFilterHF_gain, -1, -1},
    {kFilterHMF_offon, -1, kFilterHMF_freq, kFilterHMF_gain, kFilterHMF_q, -1},
    {kFilterMF_offon, -1, kFilterMF_freq, kFilterMF_gain, kFilterMF_q, -1},
    {kFilterLMF_offon, -1, kFilterLMF_freq, kFilterLMF_gain, kFilterLMF_q, -1},
    {kFilterLF_offon, kFilterLF_type, kFilterLF_freq, kFilterLF_gain, -1, -1},
    {kFilterLP_offon, -1, kFilterLP_freq, -1, -1, kFilterLP_slope},
};

// The band whose settings (not its switch) parameter index is, or -1.
int BandOfSetting(int index) noexcept {
  for (int b = 0; b < 7; ++b) {
    const BandParameters& p = kBandParameters[b];
    if (index == p.type || index == p.frequency || index == p.gain || index == p.q || index == p.slope) return b;
  }
  return -1;
}

bool IsWhole(const IParamValue& p) noexcept { return p.type != kParamDouble; }

}  // namespace

void Stalvik::SetUpBand(int band) noexcept {
  const BandParameters& p = kBandParameters[band];
  const double r = ProcessingRate();
  const bool oversampled = oversampling > 1;
  const double f = mirror.real[p.frequency];
  if (band == kHp || band == kLp) {
    // 6 or 12 dB per octave: first order, or one second-order section at Q 0.7.
    const int kind = band == kHp ? CStripCutFilter::kHighPass : CStripCutFilter::kLowPass;
    for (CStripCutFilter& cut : cuts[band == kHp ? kHighPass : kLowPass])
      cut.Setup(kind, f, 0, 0.7, mirror.whole[p.slope], r, oversampled, bandSmoothing);
    return;
  }
  int type = 0;  // a bell
  if (band == kHf && mirror.whole[kFilterHF_type] == 0) type = 3;
  if (band == kLf && mirror.whole[kFilterLF_type] == 0) type = 4;
  const double q = p.q >= 0 ? mirror.real[p.q] : 0.7;
  for (CStripBandFilter& filter : bands[band - 1])
    filter.Setup(type, f, mirror.real[p.gain], q, 1, r, oversampled, bandSmoothing);
}

void Stalvik::SetCompressor() noexcept {
  const StalvikMirrors& m = mirror;
  // Peak detection without look-ahead; the mix goes with every frame. Its own level meters are
  // off: the VU meter's gain reduction follows the applied gain.
  compressor.SetParameters(1, 0, 0.0, 0, m.real[kComp_thres], m.real[kComp_ratio], 16.0, 0,
                           m.whole[kComp_softhard] == 0 ? 3.0 : 0.0, m.real[kComp_attack],
                           m.real[kComp_release] * 1000, 0, m.real[kComp_makeupgain], 0, -96.0, 0.0, false, true);
}

void Stalvik::SetGate() noexcept {
  const StalvikMirrors& m = mirror;
  gate.Setup(m.real[kGate_thres], m.real[kGate_attack], m.real[kGate_hold], m.real[kGate_release],
             -m.real[kGate_range], m.whole[kGate_rangemode]);
}

void Stalvik::EnableFor(int index, int enable) {
  if (!IsEditorGesture(index) || mirror.whole[enable] != 0) return;
  mirror.whole[enable] = 1;
  SetParameterByRule(enable, 1, true);
}

void Stalvik::CopySlotParameters() noexcept {
  for (int k = 0; k < kSlots; ++k) slotOrder[k] = mirror.whole[kRoutingPos0 + k];
}

void Stalvik::AssignSlotModule(int slot, int module, bool gesture) {
  const int current = slotOrder[slot];
  if (module == current) return;
  int holder = -1;
  for (int k = 0; k < kSlots; ++k)
    if (slotOrder[k] == module) holder = k;
  if (holder < 0) return;
  slotOrder[slot] = module;
  slotOrder[holder] = current;
  for (int k = 0; k < kSlots; ++k) mirror.whole[kRoutingPos0 + k] = slotOrder[k];
  for (int k = 0; k < kSlots; ++k) SetParameterByRule(kRoutingPos0 + k, slotOrder[k], gesture);
}

// A "Pos" value changed. The user's pick swaps with the slot that held the module. From a host,
// a state or a preset: six values that name every module once are the order as stored; a value
// that would put a module in two slots is resolved by the same swap, so the order stays one of
// each.
void Stalvik::SetSlotsFromParameters() {
  bool seen[kSlots] = {};
  bool permutation = true;
  for (int k = 0; k < kSlots; ++k) {
    const int module = int(ParameterAt(kRoutingPos0 + k)->value);
    if (module < 0 || module >= kSlots || seen[module]) permutation = false;
    if (module >= 0 && module < kSlots) seen[module] = true;
  }
  if (!permutation) return;
  for (int k = 0; k < kSlots; ++k) mirror.whole[kRoutingPos0 + k] = int(ParameterAt(kRoutingPos0 + k)->value);
  CopySlotParameters();
}

void Stalvik::UpdateRoutingControls() {
  if (!editor) return;
  routingGreyed = routingForControls.load(std::memory_order_relaxed);
  const bool routed = routingGreyed == 1;
  for (int k = 0; k < kSlots; ++k) editor->SetParameterControlsGreyed(kRoutingPos0 + k, !routed);
  editor->SetParameterControlsGreyed(kComp_prepost, routed);
  editor->SetParameterControlsGreyed(kSatMode, routed);
}

void Stalvik::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  if (inParameterChange) return;
  inParameterChange = true;

  StalvikMirrors& m = mirror;
  const IParamValue* p = ParameterAt(index);
  // Stores the parameter's value in its mirror; true when it differed.
  auto changed = [&] {
    if (IsWhole(*p)) {
      const int v = int(p->value);
      if (v == m.whole[index]) return false;
      m.whole[index] = v;
    } else {
      if (p->value == m.real[index]) return false;
      m.real[index] = p->value;
    }
    return true;
  };
  auto gain = [](double db) { return db <= -144 ? 0.0 : std::pow(10.0, db / 20); };

  if (!p) {
    if (index == kCodeRebuildPresetList) RebuildPresetList(false);
    if (index == kCodeSaveDefaultPreset) SaveDefaultPreset(FormatDataFolder().Get());
  } else if (const int band = BandOfSetting(index); band >= 0) {
    if (changed()) {
      SetUpBand(band);
      EnableFor(index, kAllEQ_offon);
      EnableFor(index, kBandParameters[band].on);
    }
  } else {
    switch (index) {
      case kos_mode:
        changed();
        if (const int factor = m.whole[kos_mode] == 1 ? 2 : 1; factor != oversampling) {
          oversampling = factor;
          SelectOversamplingFactor(oversamplingChains, factor);
          SetUpRateDependents();
        }
        break;
      case kInVolume:
        changed();
        inputGain = gain(m.real[kInVolume]);
        break;
      case kOutVolume:
        changed();
        outputGain = gain(m.real[kOutVolume]);
        break;
      case kGate_thres:
      case kGate_attack:
      case kGate_hold:
      case kGate_release:
      case kGate_rangemode:
      case kGate_range:
        if (changed()) {
          SetGate();
          EnableFor(index, kGate_offon);
        }
        break;
      case kComp_thres:
      case kComp_attack:
      case kComp_release:
      case kComp_ratio:
      case kComp_softhard:
      case kComp_makeupgain:
        if (changed()) {
          SetCompressor();
          EnableFor(index, kComp_offon);
        }
        break;
      case kComp_prepost:
      case kComp_mix:
        if (changed()) EnableFor(index, kComp_offon);
        break;
      case kSat_val:
        if (changed())
          for (CSineSaturator& saturator : saturators) saturator.SetAmount(m.real[kSat_val]);
        break;
      case kRoutingOffOn:
        // The editor's tick greys the controls: this may be the audio thread.
        if (changed()) routingForControls.store(m.whole[kRoutingOffOn], std::memory_order_relaxed);
        break;
      case kComp_offon:
        if (changed()) ReportGain();
        break;
      case kRoutingPos0:
      case kRoutingPos0 + 1:
      case kRoutingPos0 + 2:
      case kRoutingPos0 + 3:
      case kRoutingPos0 + 4:
      case kRoutingPos5:
        if (int(p->value) == m.whole[index]) break;
        if (IsEditorGesture(index)) {
          AssignSlotModule(index - kRoutingPos0, int(p->value), true);
        } else {
          SetSlotsFromParameters();
          if (int(p->value) != m.whole[index]) AssignSlotModule(index - kRoutingPos0, int(p->value), false);
        }
        break;
      default:  // the switches and modes: the mirror alone
        changed();
        break;
    }
  }

  latencySamples = OversamplerLatency();
  requestedLatency = latencySamples;
  ReportLatencyForHost(latencySamples, kLatencyAtOnceHosts);
  inParameterChange = false;
}
