// The module chain: every sample through the thirteen routing slots, with the solo rules, the
// stereo placements, the side chains and their monitor, and the output stage (level match,
// output gain, soft clip, meters, monitor placement). Runs on the audio thread under the instance
// lock, at the processing rate; allocates nothing.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "dsp/channelstrip/GainReductionMeters.h"
#include "dsp/channelstrip/StereoPlacement.h"
#include "platform/os/Random.h"
#include "products/Brivant/Brivant.h"

using namespace brivant;

namespace {

// A host sample that is not a number would stay in every filter and envelope it reaches.
inline double Finite(double x) noexcept { return std::isfinite(x) ? x : 0.0; }

// Process(x) of a detector, skipped where it would change nothing: at rest and fed its rest value.
inline void Feed(CPeakHoldDetector& d, double x) noexcept {
  const double rest = d.inverted == 1 ? 1.0 : 0.0;
  if (x == rest && d.envelope == 0 && d.state != CPeakHoldDetector::kHolding) return;
  d.Process(x);
}

}  // namespace

void Brivant::PrepareChain(int chainOutputs) noexcept {
  chain.anySolo = false;
  for (const SoloModuleParams& p : kSoloModuleParams) chain.anySolo |= mirror[p.solo] != 0;
  for (int m = 0; m < kSoloModules; ++m) {
    const SoloModuleParams& p = kSoloModuleParams[m];
    chain.active[m] = mirror[p.offOn] == 1 && (!chain.anySolo || mirror[p.solo] != 0);
    int32_t placement = static_cast<int32_t>(mirror[p.placement]);
    // With one output a module placed on one side would act on the side that is not heard.
    if (chainOutputs == 1 && (placement == strip::kLeft || placement == strip::kRight)) placement = strip::kStereo;
    chain.placement[m] = placement;
  }
  for (int l = 0; l < 2; ++l) {
    const SoloModuleParams& p = kSoloModuleParams[kSoloLimit1 + l];
    chain.soloDelay[l] = SoloDelay::InUse(chain.anySolo, mirror[p.offOn] == 1, mirror[p.solo] != 0);
  }
  chain.bypass = mirror[kBypass] != 0 || bypassed.load(std::memory_order_relaxed);
  chain.analog = mirror[kAnalog_offon] != 0;
  chain.saturation = mirror[kSat_offon] != 0;
  chain.clip = mirror[kClipOffOn] == 1;
  chain.gainDisplay = mirror[kMeterDisplayMode] == 1;
  chain.monitorPlacement = static_cast<int32_t>(mirror[kMonitorMode0]);
  chain.monitorInPlace = mirror[kMonitorMode1] == 1;
  chain.phaseInvert[0] = mirror[kPhase0Invert] != 0;
  chain.phaseInvert[1] = mirror[kPhase1Invert] != 0;
  // A module that is off is skipped once its meter has come to rest: fed its rest value, a
  // detector at rest stays there for the whole block.
  chain.runCount = 0;
  for (int slot = 0; slot < kModuleSlots; ++slot) {
    const int module = routing[slot];
    bool runs = true;
    if (module == kNoise) {
      runs = chain.analog;
    } else if (module == kSat) {
      runs = chain.saturation;
    } else if (const int solo = SoloModuleOf(module); solo >= 0 && !chain.active[solo]) {
      runs = false;
      for (int m = 0; m < kSettingsModules; ++m) {
        if (kSettingsModuleParams[m].solo != solo) continue;
        const CPeakHoldDetector& d = gainDetector[kModuleDetectors + m];
        runs = d.envelope != 0 || d.state == CPeakHoldDetector::kHolding;
      }
    }
    if (runs) chain.runs[chain.runCount++] = module;
  }
}

bool Brivant::SideChainInUse() const noexcept {
  for (int m = 0; m < kDynamicsModules; ++m)
    if (mirror[kSettingsModuleParams[m].sideChainFirst + kScMode] == 1) return true;
  return false;
}

void Brivant::RunModuleChain(const double* const* in, double* const* out, int n, int inCh, int outCh) noexcept {
  if (n <= 0 || inCh < 1 || outCh < 1) return;
  // Which host channel feeds the chain (L, R), the side chain (A, B), and takes the outputs.
  const double *l = in[0], *r = in[0], *a = in[0], *b = in[0];
  if (!SideChainInUse()) {
    if (inCh >= 2 && outCh >= 2) r = b = in[1];
  } else if (inCh == 2 && outCh == 1) {
    a = b = in[1];
  } else if (inCh >= 2) {
    r = b = in[1];
    if (inCh == 3 && outCh == 2) a = b = in[2];
    if (inCh >= 4 && outCh == 2) a = in[2], b = in[3];
  }
  double* outL = out[0];
  double* outR = outCh >= 2 ? out[1] : nullptr;
  for (int start = 0; start < n; start += kMeterPiece) {
    const int end = std::min(n, start + kMeterPiece);
    for (int i = start; i < end; ++i) {
      double left = Finite(l[i]), right = Finite(r[i]);
      if (chain.bypass) {
        left = bypassRing[0].Process(left);
        right = bypassRing[1].Process(right);
      } else {
        // The rings stay current, so that bypass switched on gives the delayed input at once.
        bypassRing[0].Process(left);
        bypassRing[1].Process(right);
        meterFrame = i - start;
        ProcessModuleChainSample(left, right, Finite(a[i]), Finite(b[i]));
      }
      outL[i] = left;
      if (outR) outR[i] = right;
      UpdateMeterDisplays();
    }
    if (!chain.bypass) FeedMainMeters(end - start);
  }
}

void Brivant::FeedMainMeters(int frames) noexcept {
  // The meters run at the host's rate: every factor-th processed sample (a piece holds a whole
  // number of host samples), so their windows and their cost do not grow with the factor.
  for (int pair = 0; pair < 4; pair += 2) {
    for (int i = 0; i < frames; i += factor) {
      mainMeter[pair].Feed(meterInputs[pair][i], 1);
      mainMeter[pair + 1].Feed(meterInputs[pair + 1][i], 2);
    }
  }
}

void Brivant::ProcessModuleChainSample(double& left, double& right, double sideA, double sideB) noexcept {
  monitorTaken = false;
  if (chain.anySolo) {
    for (int l = 0; l < 2; ++l)
      if (chain.soloDelay[l]) soloDelay[l].Process(left, right, sideA, sideB);
  }
  left *= inputGain[0];
  right *= inputGain[1];
  if (chain.phaseInvert[0]) left = -left;
  if (chain.phaseInvert[1]) right = -right;
  const double inLeft = left, inRight = right;
  for (int r = 0; r < chain.runCount; ++r) {
    switch (chain.runs[r]) {
      case kInputMeter:
        meterInputs[0][meterFrame] = left;
        meterInputs[1][meterFrame] = right;
        break;
      case kGate1: RunDynamicsModule(kDynGate1, left, right, sideA, sideB); break;
      case kGate2: RunDynamicsModule(kDynGate2, left, right, sideA, sideB); break;
      case kNoise:
        left += (platform::Random() / 32767.0 * 2 - 1) * noiseAmplitude[0];
        right += (platform::Random() / 32767.0 * 2 - 1) * noiseAmplitude[1];
        break;
      case kEq1: RunEqModule(0, left, right); break;
      case kEq2: RunEqModule(1, left, right); break;
      case kDeesser1: RunDynamicsModule(kDynDeesser1, left, right, sideA, sideB); break;
      case kDeesser2: RunDynamicsModule(kDynDeesser2, left, right, sideA, sideB); break;
      case kComp1: RunDynamicsModule(kDynComp1, left, right, sideA, sideB); break;
      case kComp2: RunDynamicsModule(kDynComp2, left, right, sideA, sideB); break;
      case kSat:
        left = saturator[0].Process(left);
        right = saturator[1].Process(right);
        break;
      case kLimit1: RunLimiterModule(0, left, right); break;
      case kLimit2: RunLimiterModule(1, left, right); break;
    }
  }
  FinishSample(left, right, inLeft, inRight);
}

void Brivant::RunDynamicsModule(int m, double& left, double& right, double sideA, double sideB) noexcept {
  const SettingsModuleParams& p = kSettingsModuleParams[m];
  CPeakHoldDetector& detector = gainDetector[kModuleDetectors + m];
  if (!chain.active[p.solo]) {
    Feed(detector, 0);
    return;
  }
  const int32_t placement = chain.placement[p.solo];
  double dL = left, dR = right;
  if (mirror[p.sideChainFirst + kScMode] == 1) dL = sideA, dR = sideB;
  sideChain[m].Process(dL, dR, true);
  strip::PlacedPair audio = strip::Place(placement, left, right);
  const strip::PlacedPair det = strip::Place(placement, dL, dR);
  const bool stereo = audio.stereo;
  double reduction = 0;
  switch (m) {
    case kDynGate1:
    case kDynGate2: {
      CStripGate& g = gate[m - kDynGate1];
      if (stereo) {
        g.Process(audio.a, audio.b, det.a, det.b);
        audio.b = g.outB;
      } else {
        g.Process(audio.a, audio.a, det.a, det.a);
      }
      audio.a = g.outA;
      reduction = strip::GateReduction(g.gain);
      break;
    }
    case kDynComp1:
    case kDynComp2: {
      CStripCompressor& c = compressor[m - kDynComp1];
      const double mix = mirror[p.settingsFirst + 7];
      // One channel is keyed by its own detector, as the gate and the de-esser are.
      if (stereo)
        c.Process(audio.a, audio.b, det.a, det.b, mix);
      else
        c.Process(audio.a, audio.a, det.a, det.a, mix);
      audio.a = *c.outA;
      if (stereo) audio.b = *c.outB;
      reduction = strip::CompressorReduction(c.CoreGain());
      break;
    }
    default: {
      CStripDeesser& d = deesser[m - kDynDeesser1];
      const int32_t listen = static_cast<int32_t>(mirror[p.settingsFirst + 11]);
      const bool filterDetector = mirror[p.settingsFirst + 1] == 0;  // "Wide Band" off
      if (stereo) {
        d.Process(audio.a, audio.b, det.a, det.b, listen, filterDetector);
        audio.a = d.outA;
        audio.b = d.outB;
      } else {
        audio.a = d.ProcessMono(audio.a, det.a, listen, filterDetector);
      }
      reduction = strip::DeesserReduction(d.core.gainHold.held);
      break;
    }
  }
  if (mirror[p.sideChainFirst + kScMonitor] != 0) {
    // The last module in slot order with its monitor on is heard.
    monitorTaken = true;
    monitorPair[0] = dL;
    monitorPair[1] = dR;
  }
  strip::Recombine(placement, audio, left, right);
  Feed(detector, reduction);
}

void Brivant::RunEqModule(int e, double& left, double& right) noexcept {
  const int solo = kSoloEq1 + e;
  if (!chain.active[solo]) return;
  const int32_t placement = chain.placement[solo];
  strip::PlacedPair p = strip::Place(placement, left, right);
  BrivantEq& q = eq[e];
  const int o = e * kEqStride;
  bool bandSoloed = false;
  for (const EqBandParams& band : kEqBandParams) bandSoloed |= mirror[band.solo + o] != 0;
  // A pair through two filters (left's and right's), or the one value through the left one.
  auto step = [&](auto& leftFilter, auto& rightFilter) {
    if (p.stereo) {
      const cvec::V y = std::remove_reference_t<decltype(leftFilter)>::ProcessPair(leftFilter, rightFilter,
                                                                                   cvec::V{p.a, p.b});
      p.a = y[0];
      p.b = y[1];
    } else {
      p.a = leftFilter.ProcessSample(p.a);
    }
  };
  if (!bandSoloed && mirror[kFilter0HP_offon + o] != 0) step(q.highPass[0], q.highPass[1]);
  for (int b = 0; b < kEqBands; ++b) {
    const EqBandParams& band = kEqBandParams[b];
    if (mirror[band.offOn + o] == 0) continue;
    if (!bandSoloed)
      step(q.band[b][0], q.band[b][1]);
    else if (mirror[band.solo + o] != 0)
      step(q.solo[b][0], q.solo[b][1]);
  }
  if (!bandSoloed && mirror[kFilter0LP_offon + o] != 0) step(q.lowPass[0], q.lowPass[1]);
  strip::Recombine(placement, p, left, right);
}

void Brivant::RunLimiterModule(int index, double& left, double& right) noexcept {
  const int solo = kSoloLimit1 + index;
  CPeakHoldDetector& detector = gainDetector[kModuleDetectors + int{kDynLimit1} + index];
  if (!chain.active[solo]) {
    Feed(detector, 0);
    return;
  }
  const int32_t placement = chain.placement[solo];
  strip::PlacedPair p = strip::Place(placement, left, right);
  CStripLimiter& lim = limiter[index];
  lim.ProcessSample(p.a, p.stereo ? p.b : p.a, 0, nullptr, 1.0, false, false, true);
  p.a = lim.OutA();
  if (p.stereo) p.b = lim.OutB();
  strip::Recombine(placement, p, left, right);
  Feed(detector, strip::LimiterReduction(lim.ReductionA(), lim.ReductionB()));
}

void Brivant::FinishSample(double& left, double& right, double inLeft, double inRight) noexcept {
  if (monitorTaken) {
    left = monitorPair[0];
    right = monitorPair[1];
  }
  const double match = levelMatch.ProcessSample(inLeft, inRight, left, right);
  left *= match * outputGain[0];
  right *= match * outputGain[1];
  // The clip's gains are worked out in every case, for its detector; the clipped value is heard
  // only with the clip on.
  double clipLeft, clipRight;
  const double clippedLeft = clipCurve[0].Process(left, clipLeft);
  const double clippedRight = clipCurve[1].Process(right, clipRight);
  if (chain.clip) {
    left = clippedLeft;
    right = clippedRight;
  }
  Feed(gainDetector[kClipDetector], std::min(clipLeft, clipRight));
  meterInputs[2][meterFrame] = left;
  meterInputs[3][meterFrame] = right;
  double out[2];
  strip::ApplyStereoPlacement(out, chain.monitorPlacement, left, right, 0, 0, 1.0, chain.monitorInPlace);
  if (chain.gainDisplay) {
    strip::TotalGain total;
    for (int c = 0; c < 2; ++c)
      if (chain.active[kSoloComp1 + c]) total.Apply(compressor[c].CoreGain(), chain.placement[kSoloComp1 + c]);
    for (int l = 0; l < 2; ++l)
      if (chain.active[kSoloLimit1 + l])
        total.Apply(std::min(limiter[l].ReductionA(), limiter[l].ReductionB()), chain.placement[kSoloLimit1 + l]);
    for (int d = 0; d < 2; ++d)
      if (chain.active[kSoloDeesser1 + d])
        total.Apply(deesser[d].core.gainHold.held, chain.placement[kSoloDeesser1 + d]);
    Feed(gainDetector[kTotalLeft], total.LeftReduction());
    Feed(gainDetector[kTotalRight], total.RightReduction());
    Feed(gainDetector[kTotalLeftDisplay], gainDetector[kTotalLeft].Output());
    Feed(gainDetector[kTotalRightDisplay], gainDetector[kTotalRight].Output());
  }
  left = out[0];
  right = out[1];
}

void Brivant::PublishHostGainReduction() noexcept {
  const bool soloed = (mirror[kComp0_offon] == 1 && mirror[kComp0_Solo] == 1) ||
                      (mirror[kComp1_offon] == 1 && mirror[kComp1_Solo] == 1);
  hostGainReductionDb.store(
      strip::HostGainReductionDb(soloed, gainDetector[kTotalLeft], gainDetector[kTotalRight]),
      std::memory_order_relaxed);
}
