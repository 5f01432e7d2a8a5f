// The module chain: every sample through the thirteen routing slots, with the solo rules, the
// stereo placements, the side chains and their monitor, and the output stage (level match,
// output gain, soft clip, meters, monitor placement). Runs on the audio thread under the instance
// lock, at the processing rate; allocates nothing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "dsp/channelstrip/GainReductionMeters.h"
#include "dsp/channelstrip/StereoPlacement.h"
#include "dsp/channelstrip/StripMath.h"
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

// With one output, a placement on one side would act on (or let through) the side that is not
// heard: it acts on the one channel, as Stereo.
int32_t HeardPlacement(double placementValue, int chainOutputs) noexcept {
  const int32_t placement = static_cast<int32_t>(placementValue);
  return chainOutputs == 1 && (placement == strip::kLeft || placement == strip::kRight) ? strip::kStereo : placement;
}

}  // namespace

void Brivant::PrepareChain(int chainOutputs) noexcept {
  chain.anySolo = false;
  for (const SoloModuleParams& p : kSoloModuleParams) chain.anySolo |= mirror[p.solo] != 0;
  for (int m = 0; m < kSoloModules; ++m) {
    const SoloModuleParams& p = kSoloModuleParams[m];
    chain.active[m] = mirror[p.offOn] == 1 && (!chain.anySolo || mirror[p.solo] != 0);
    chain.placement[m] = HeardPlacement(mirror[p.placement], chainOutputs);
  }
  for (int l = 0; l < 2; ++l) {
    const SoloModuleParams& p = kSoloModuleParams[kSoloLimit1 + l];
    chain.soloDelay[l] = SoloDelay::InUse(chain.anySolo, mirror[p.offOn] == 1, mirror[p.solo] != 0);
  }
  chain.externalKey = SideChainInUse();
  chain.bypass = mirror[kBypass] != 0 || bypassed.load(std::memory_order_relaxed);
  chain.analog = mirror[kAnalog_offon] != 0;
  chain.saturation = mirror[kSat_offon] != 0;
  chain.clip = mirror[kClipOffOn] == 1;
  chain.gainDisplay = mirror[kMeterDisplayMode] == 1;
  chain.outputMeters = mirror[kMeterDisplayMode] == 2;
  chain.monitorPlacement = HeardPlacement(mirror[kMonitorMode0], chainOutputs);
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
  PrepareCeilings(chainOutputs);
}

bool Brivant::LimiterSetsTheOutputCeiling(int run) const noexcept {
  // Only the output stage may follow: the level match moves the level, a monitored detector
  // replaces the audio, and any module that runs after the limiter may raise its peaks.
  if (levelMatch.On()) return false;
  for (int m = 0; m < kDynamicsModules; ++m)
    if (chain.active[kSettingsModuleParams[m].solo] && mirror[kSettingsModuleParams[m].sideChainFirst + kScMonitor] != 0)
      return false;
  for (int r = run + 1; r < chain.runCount; ++r) {
    const int module = chain.runs[r], solo = SoloModuleOf(module);
    if (module != kInputMeter && (solo < 0 || chain.active[solo])) return false;
  }
  return true;
}

void Brivant::PrepareCeilings(int chainOutputs) noexcept {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  chain.ceiling[0] = chain.ceiling[1] = kNone;
  if (chain.bypass) return;
  for (int r = chain.runCount - 1; r >= 0; --r) {
    const int module = chain.runs[r];
    if (module != kLimit1 && module != kLimit2) continue;
    const int solo = SoloModuleOf(module);
    if (!chain.active[solo]) continue;
    if (!LimiterSetsTheOutputCeiling(r)) break;
    const int limiterIndex = module - kLimit1;
    const double level = strip::DbToGain(mirror[kSettingsModuleParams[kDynLimit1 + limiterIndex].settingsFirst + 3]);
    // Placed on one channel it holds that one; placed on mid or side, neither.
    const int32_t placement = chain.placement[solo];
    for (int c = 0; c < 2; ++c)
      if (placement == strip::kStereo || placement == (c == 0 ? strip::kLeft : strip::kRight))
        chain.ceiling[c] = level * outputGain[c];
    break;
  }
  if (chain.clip)
    for (int c = 0; c < 2; ++c) chain.ceiling[c] = std::min(chain.ceiling[c], clipCurve[c].ceiling);
  // A monitor placement mixes or moves the channels: the higher ceiling holds for both.
  if (chainOutputs >= 2 && chain.monitorPlacement != strip::kStereo)
    chain.ceiling[0] = chain.ceiling[1] = std::max(chain.ceiling[0], chain.ceiling[1]);
}

void Brivant::HoldCeilings(double* const* outputs, int frames, int channels) const noexcept {
  for (int c = 0; c < std::min(channels, 2); ++c) {
    const double level = chain.ceiling[c];
    if (!(level < std::numeric_limits<double>::infinity())) continue;
    for (int i = 0; i < frames; ++i) outputs[c][i] = std::clamp(outputs[c][i], -level, level);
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
  if (!chain.externalKey) {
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
  PieceBuffers& w = piece;
  // A piece is read whole before any of it is written: hosts may hand the same arrays in and out.
  for (int start = 0; start < n; start += kPiece) {
    const int len = std::min(n - start, kPiece);
    for (int i = 0; i < len; ++i) {
      w.left[i] = Finite(l[start + i]);
      w.right[i] = Finite(r[start + i]);
    }
    if (chain.bypass) {
      bypassRing[0].ProcessBlock(w.left, len);
      bypassRing[1].ProcessBlock(w.right, len);
    } else {
      for (int i = 0; i < len; ++i) {
        w.sideA[i] = Finite(a[start + i]);
        w.sideB[i] = Finite(b[start + i]);
      }
      // The rings stay current, so that bypass switched on gives the delayed input at once.
      bypassRing[0].Write(w.left, len);
      bypassRing[1].Write(w.right, len);
      ProcessPiece(len);
      FeedMainMeters(len);
      alignmentPad[0].ProcessBlock(w.left, len);
      alignmentPad[1].ProcessBlock(w.right, len);
    }
    std::copy(w.left, w.left + len, outL + start);
    if (outR) std::copy(w.right, w.right + len, outR + start);
    UpdateMeterDisplays(len);
  }
}

void Brivant::FeedMainMeters(int frames) noexcept {
  // Only the pair the meter section shows is fed, none in the Gr display. The meters run at the
  // host's rate: every factor-th processed sample (a piece holds a whole number of host
  // samples), so their windows and their cost do not grow with the factor.
  if (chain.gainDisplay) return;
  const int first = chain.outputMeters ? 2 : 0;
  const int hostFrames = (frames + factor - 1) / factor;
  ModuleMeter::FeedPair(mainMeter[first], piece.meterIn[first], 1, mainMeter[first + 1], piece.meterIn[first + 1], 2,
                        hostFrames, factor);
}

void Brivant::ProcessPiece(int n) noexcept {
  PieceBuffers& w = piece;
  monitorTaken = false;
  if (chain.anySolo) {
    for (int l = 0; l < 2; ++l)
      if (chain.soloDelay[l])
        for (int i = 0; i < n; ++i) soloDelay[l].Process(w.left[i], w.right[i], w.sideA[i], w.sideB[i]);
  }
  const double gainL = chain.phaseInvert[0] ? -inputGain[0] : inputGain[0];
  const double gainR = chain.phaseInvert[1] ? -inputGain[1] : inputGain[1];
  for (int i = 0; i < n; ++i) {
    w.left[i] *= gainL;
    w.right[i] *= gainR;
  }
  std::copy(w.left, w.left + n, w.inLeft);
  std::copy(w.right, w.right + n, w.inRight);
  for (int r = 0; r < chain.runCount; ++r) {
    switch (chain.runs[r]) {
      case kInputMeter:
        std::copy(w.left, w.left + n, w.meterIn[0]);
        std::copy(w.right, w.right + n, w.meterIn[1]);
        break;
      case kGate1: RunDynamicsModule(kDynGate1, n); break;
      case kGate2: RunDynamicsModule(kDynGate2, n); break;
      case kNoise:
        for (int i = 0; i < n; ++i) {
          w.left[i] += (noiseRandom.Next() / 32767.0 * 2 - 1) * noiseAmplitude[0];
          w.right[i] += (noiseRandom.Next() / 32767.0 * 2 - 1) * noiseAmplitude[1];
        }
        break;
      case kEq1: RunEqModule(0, n); break;
      case kEq2: RunEqModule(1, n); break;
      case kDeesser1: RunDynamicsModule(kDynDeesser1, n); break;
      case kDeesser2: RunDynamicsModule(kDynDeesser2, n); break;
      case kComp1: RunDynamicsModule(kDynComp1, n); break;
      case kComp2: RunDynamicsModule(kDynComp2, n); break;
      case kSat:
        for (int i = 0; i < n; ++i) w.left[i] = saturator[0].Process(w.left[i]);
        for (int i = 0; i < n; ++i) w.right[i] = saturator[1].Process(w.right[i]);
        break;
      case kLimit1: RunLimiterModule(0, n); break;
      case kLimit2: RunLimiterModule(1, n); break;
    }
  }
  FinishPiece(n);
}

void Brivant::RunDynamicsModule(int m, int n) noexcept {
  const SettingsModuleParams& p = kSettingsModuleParams[m];
  CPeakHoldDetector& detector = gainDetector[kModuleDetectors + m];
  if (!chain.active[p.solo]) {
    for (int i = 0; i < n; ++i) Feed(detector, 0);
    return;
  }
  PieceBuffers& w = piece;
  const int32_t placement = chain.placement[p.solo];
  const bool external = mirror[p.sideChainFirst + kScMode] == 1;
  const bool monitor = mirror[p.sideChainFirst + kScMonitor] != 0;
  // The last module in slot order with its monitor on is heard: its detector pair.
  double* detL = monitor ? w.monitor[0] : w.detA;
  double* detR = monitor ? w.monitor[1] : w.detB;
  std::copy(external ? w.sideA : w.left, (external ? w.sideA : w.left) + n, detL);
  std::copy(external ? w.sideB : w.right, (external ? w.sideB : w.right) + n, detR);
  monitorTaken |= monitor;
  CSideChainFilter& filter = sideChain[m];
  if (filter.lowCutOn || filter.highCutOn)
    for (int i = 0; i < n; ++i) filter.Process(detL[i], detR[i], true);
  double* gainTrace = chain.gainDisplay ? w.gainTrace[m] : nullptr;
  auto run = [&](auto&& step) {
    strip::WithPlacement(placement, [&](auto placed) {
      for (int i = 0; i < n; ++i) {
        strip::PlacedPair audio = strip::Place(placed, w.left[i], w.right[i]);
        const strip::PlacedPair det = strip::Place(placed, detL[i], detR[i]);
        const double reduction = step(audio, det, i);
        strip::Recombine(placed, audio, w.left[i], w.right[i]);
        Feed(detector, reduction);
      }
    });
  };
  switch (m) {
    case kDynGate1:
    case kDynGate2: {
      CStripGate& g = gate[m - kDynGate1];
      run([&](strip::PlacedPair& audio, const strip::PlacedPair& det, int) {
        if (audio.stereo) {
          g.Process(audio.a, audio.b, det.a, det.b);
          audio.b = g.outB;
        } else {
          g.Process(audio.a, audio.a, det.a, det.a);
        }
        audio.a = g.outA;
        return strip::GateReduction(g.gain);
      });
      break;
    }
    case kDynComp1:
    case kDynComp2: {
      CStripCompressor& c = compressor[m - kDynComp1];
      const double mix = mirror[p.settingsFirst + 7];
      run([&](strip::PlacedPair& audio, const strip::PlacedPair& det, int i) {
        // One channel is keyed by its own detector, as the gate and the de-esser are.
        if (audio.stereo)
          c.Process(audio.a, audio.b, det.a, det.b, mix);
        else
          c.Process(audio.a, audio.a, det.a, det.a, mix);
        audio.a = *c.outA;
        if (audio.stereo) audio.b = *c.outB;
        if (gainTrace) gainTrace[i] = c.CoreGain();
        return strip::CompressorReduction(c.CoreGain());
      });
      break;
    }
    default: {
      CStripDeesser& d = deesser[m - kDynDeesser1];
      const int32_t listen = static_cast<int32_t>(mirror[p.settingsFirst + 11]);
      const bool filterDetector = mirror[p.settingsFirst + 1] == 0;  // "Wide Band" off
      run([&](strip::PlacedPair& audio, const strip::PlacedPair& det, int i) {
        if (audio.stereo) {
          d.Process(audio.a, audio.b, det.a, det.b, listen, filterDetector);
          audio.a = d.outA;
          audio.b = d.outB;
        } else {
          audio.a = d.ProcessMono(audio.a, det.a, listen, filterDetector);
        }
        if (gainTrace) gainTrace[i] = d.core.gainHold.held;
        return strip::DeesserReduction(d.core.gainHold.held);
      });
      break;
    }
  }
}

void Brivant::RunEqModule(int e, int n) noexcept {
  const int solo = kSoloEq1 + e;
  if (!chain.active[solo]) return;
  PieceBuffers& w = piece;
  const int32_t placement = chain.placement[solo];
  const bool stereo = strip::Place(placement, 0, 0).stereo;
  // A placed pair: A through the left filters, B passed.
  double* x0 = w.left;
  double* x1 = w.right;
  if (!stereo) {
    for (int i = 0; i < n; ++i) {
      const strip::PlacedPair p = strip::Place(placement, w.left[i], w.right[i]);
      w.detA[i] = p.a;
      w.detB[i] = p.b;
    }
    x0 = w.detA;
    x1 = nullptr;
  }
  BrivantEq& q = eq[e];
  const int o = e * kEqStride;
  bool bandSoloed = false;
  for (const EqBandParams& band : kEqBandParams) bandSoloed |= mirror[band.solo + o] != 0;
  // The filters that are on, in order, gathered into one series per channel and run over the
  // piece; a filter that steps sample by sample (a flat band, smoothing, the kit designs) ends
  // the series and runs on its own.
  CBiquad* series[2][kEqSeriesCapacity];
  int count = 0;
  auto flush = [&] {
    if (count == 0) return;
    if (x1)
      CBiquad::ProcessSeriesPair(series[0], series[1], count, x0, x1, n);
    else
      CBiquad::ProcessSeries(series[0], count, x0, n);
    count = 0;
  };
  auto step = [&](auto& leftFilter, auto& rightFilter) {
    const int more = leftFilter.AppendSeries(series[0] + count);
    if (more > 0 && (!x1 || rightFilter.AppendSeries(series[1] + count) == more)) {
      count += more;
      return;
    }
    flush();
    using Filter = std::remove_reference_t<decltype(leftFilter)>;
    if (x1) {
      for (int i = 0; i < n; ++i) {
        const cvec::V y = Filter::ProcessPair(leftFilter, rightFilter, cvec::V{x0[i], x1[i]});
        x0[i] = y[0];
        x1[i] = y[1];
      }
    } else {
      for (int i = 0; i < n; ++i) x0[i] = leftFilter.ProcessSample(x0[i]);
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
  flush();
  if (!stereo) {
    for (int i = 0; i < n; ++i) {
      const strip::PlacedPair p{w.detA[i], w.detB[i], false};
      strip::Recombine(placement, p, w.left[i], w.right[i]);
    }
  }
}

void Brivant::RunLimiterModule(int index, int n) noexcept {
  const int solo = kSoloLimit1 + index;
  CPeakHoldDetector& detector = gainDetector[kModuleDetectors + int{kDynLimit1} + index];
  if (!chain.active[solo]) {
    for (int i = 0; i < n; ++i) Feed(detector, 0);
    return;
  }
  PieceBuffers& w = piece;
  // The modules after the limiter hear the audio its look-ahead later, and the key with it; a
  // monitored key taken before it leaves as late as the audio.
  if (chain.externalKey) soloDelay[index].ProcessSide(w.sideA, w.sideB, n);
  if (monitorTaken) soloDelay[index].ProcessInput(w.monitor[0], w.monitor[1], n);
  const int32_t placement = chain.placement[solo];
  CStripLimiter& lim = limiter[index];
  double* gainTrace = chain.gainDisplay ? w.gainTrace[kDynLimit1 + index] : nullptr;
  strip::WithPlacement(placement, [&](auto placed) {
    for (int i = 0; i < n; ++i) {
      strip::PlacedPair p = strip::Place(placed, w.left[i], w.right[i]);
      // Placed on one part, the limiter carries the other through its side-value ring, so that it
      // leaves as late as the limited one. Its own hold meters stay off: the module's gain
      // detector is what the meters show.
      lim.ProcessSample(p.a, p.stereo ? p.b : p.a, p.stereo ? 0 : p.b, nullptr, 1.0, false, false, false);
      p.a = lim.OutA();
      p.b = p.stereo ? lim.OutB() : lim.DelayedSideValue();
      strip::Recombine(placed, p, w.left[i], w.right[i]);
      if (gainTrace) gainTrace[i] = std::min(lim.ReductionA(), lim.ReductionB());
      Feed(detector, strip::LimiterReduction(lim.ReductionA(), lim.ReductionB()));
    }
  });
}

void Brivant::FinishPiece(int n) noexcept {
  PieceBuffers& w = piece;
  if (monitorTaken) {
    std::copy(w.monitor[0], w.monitor[0] + n, w.left);
    std::copy(w.monitor[1], w.monitor[1] + n, w.right);
  }
  CPeakHoldDetector& clipDetector = gainDetector[kClipDetector];
  for (int i = 0; i < n; ++i) {
    const double match = levelMatch.ProcessSample(w.inLeft[i], w.inRight[i], w.left[i], w.right[i]);
    double left = w.left[i] * (match * outputGain[0]);
    double right = w.right[i] * (match * outputGain[1]);
    // The clip's gains are worked out in every case, for its detector; the clipped value is
    // heard only with the clip on.
    double clipLeft, clipRight;
    const double clippedLeft = clipCurve[0].Process(left, clipLeft);
    const double clippedRight = clipCurve[1].Process(right, clipRight);
    if (chain.clip) {
      left = clippedLeft;
      right = clippedRight;
    }
    Feed(clipDetector, std::min(clipLeft, clipRight));
    // The output meters read the pair before the monitor's placement.
    w.meterIn[2][i] = w.left[i] = left;
    w.meterIn[3][i] = w.right[i] = right;
  }
  if (chain.monitorPlacement != strip::kStereo) {
    for (int i = 0; i < n; ++i) {
      double placed[2];
      strip::ApplyStereoPlacement(placed, chain.monitorPlacement, w.left[i], w.right[i], 0, 0, 1.0, chain.monitorInPlace);
      w.left[i] = placed[0];
      w.right[i] = placed[1];
    }
  }
  if (chain.gainDisplay) {
    for (int i = 0; i < n; ++i) {
      strip::TotalGain total;
      for (int c = 0; c < 2; ++c)
        if (chain.active[kSoloComp1 + c]) total.Apply(w.gainTrace[kDynComp1 + c][i], chain.placement[kSoloComp1 + c]);
      for (int l = 0; l < 2; ++l)
        if (chain.active[kSoloLimit1 + l]) total.Apply(w.gainTrace[kDynLimit1 + l][i], chain.placement[kSoloLimit1 + l]);
      for (int d = 0; d < 2; ++d)
        if (chain.active[kSoloDeesser1 + d])
          total.Apply(w.gainTrace[kDynDeesser1 + d][i], chain.placement[kSoloDeesser1 + d]);
      Feed(gainDetector[kTotalLeft], total.LeftReduction());
      Feed(gainDetector[kTotalRight], total.RightReduction());
      Feed(gainDetector[kTotalLeftDisplay], gainDetector[kTotalLeft].Output());
      Feed(gainDetector[kTotalRightDisplay], gainDetector[kTotalRight].Output());
    }
  }
}

void Brivant::PublishHostGainReduction() noexcept {
  const bool soloed = (mirror[kComp0_offon] == 1 && mirror[kComp0_Solo] == 1) ||
                      (mirror[kComp1_offon] == 1 && mirror[kComp1_Solo] == 1);
  hostGainReductionDb.store(
      strip::HostGainReductionDb(soloed, gainDetector[kTotalLeft], gainDetector[kTotalRight]),
      std::memory_order_relaxed);
}
