#include "products/Vardune/dsp/DynamicBand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Lanes = cvec::V;

constexpr double kDetectorFallS = 0.1;  // the detector meter falls 20 dB per 100 ms, rises at once
constexpr int32_t kSplitOrder = 0;      // Linkwitz-Riley, 24 dB per octave
constexpr int kHigh = 0, kLow = 1;      // the crossover bank's order of a split point's pair

int32_t DetectorShape(int32_t type) noexcept {
  switch (type) {
    case DynamicBand::kLowShelf:
      return CBiquad::kMatchedLowPass;
    case DynamicBand::kHighShelf:
      return CBiquad::kMatchedHighPass;
    default:
      return CBiquad::kMatchedBandPass;
  }
}

}  // namespace

void DynamicBand::Init(double fs) noexcept {
  dynamics.Init(fs, 0.0, kDetectorFallS);
  for (CBiquad* section : {&detector[0], &detector[1], &solo[0], &solo[1]}) *section = CBiquad{};
  for (CStripEqBand* section : {&eq[0], &eq[1], &curve}) section->sampleRate = fs;
  rate = fs;
  Clear();
}

void DynamicBand::Clear() noexcept {
  dynamics.Clear();
  for (CBiquad* section : {&detector[0], &detector[1], &solo[0], &solo[1]}) section->ClearHistory();
  for (CStripEqBand* section : {&eq[0], &eq[1], &curve}) section->Clear();
  // The band glides to its makeup from flat, not from a notch.
  smoother.Clear();
  smoother.y = 1.0;
  for (auto& pair : split)
    for (CButterworthFilter& filter : pair) filter.Clear();
}

void DynamicBand::Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb,
                        int32_t bandType, double frequency, double q, double makeupGainDb) noexcept {
  type = std::clamp(bandType, int32_t{kLowShelf}, int32_t{kHighShelf});
  // Every design stays below Nyquist, where the sections are stable, at the lowest rates too.
  const double f = std::min(frequency, 0.99 * rate / 2);
  smoother.rise = smoother.fall = std::pow(10.0, -f / rate);
  dynamics.Setup(thresholdDb, ratio, attackMs, releaseMs, rangeDb);
  const int32_t shape = DetectorShape(type);
  for (CBiquad* section : {&detector[0], &detector[1], &solo[0], &solo[1]}) section->Design(shape, f, 0.0, q, rate);
  // The range set is the band at its fullest move: a cut, or a boost below a ratio of 1.
  const double range = ratio < 1 ? -rangeDb : rangeDb;
  for (CStripEqBand* section : {&eq[0], &eq[1], &curve}) section->Design(type, f, q, makeupGainDb, range);
  makeupDb = makeupGainDb;
  makeup = std::exp(makeupGainDb * (std::numbers::ln10 / 20));
  curve.ComputeCoefficientsDb(0.0, makeupGainDb, false);
  for (auto& pair : split) {
    pair[kHigh].Setup(CButterworthFilter::kHighPass, f, kSplitOrder, rate);
    pair[kLow].Setup(CButterworthFilter::kLowPass, f, kSplitOrder, rate);
  }
}

void DynamicBand::DetectorLevels(const double* d1, const double* d2, int frames, int32_t mode, bool filterDetector,
                                 double* level, double* target) noexcept {
  // The detector's channels as the mode sees them (mid and side of a mid/side band), through the
  // detector filters over the whole run, then their magnitude.
  double a[kChunk], b[kChunk];
  const bool both = mode == kAll;
  const bool first = mode == kLeft || mode == kMid;
  for (int i = 0; i < frames; ++i) {
    if (mode == kMid || mode == kSide) {
      a[i] = (d1[i] + d2[i]) * 0.5;
      b[i] = (d1[i] - d2[i]) * 0.5;
    } else {
      a[i] = d1[i];
      b[i] = d2[i];
    }
  }
  if (filterDetector) {
    CBiquad* left[1] = {&detector[0]};
    CBiquad* right[1] = {&detector[1]};
    if (both)
      CBiquad::ProcessSeriesPair(left, right, 1, a, b, frames);
    else if (first)
      CBiquad::ProcessSeries(left, 1, a, frames);
    else
      CBiquad::ProcessSeries(right, 1, b, frames);
  }
  for (int i = 0; i < frames; ++i)
    level[i] = both ? std::max(std::fabs(a[i]), std::fabs(b[i])) : std::fabs(first ? a[i] : b[i]);
  dynamics.Targets(level, target, frames);
}

void DynamicBand::ProcessBlock(double* x1, double* x2, const double* d1, const double* d2, int frames,
                               int32_t mode, bool isStatic, bool listen, bool filterDetector) noexcept {
  for (int done = 0; done < frames; done += kChunk) {
    const int n = std::min(kChunk, frames - done);
    double level[kChunk], target[kChunk];
    // The detector reads its run before the band writes it: d may be x itself.
    if (!isStatic) DetectorLevels(d1 + done, d2 + done, n, mode, filterDetector, level, target);
    ProcessRun(x1 + done, x2 + done, isStatic ? nullptr : level, target, n, mode, listen);
  }
}

namespace {

// The run for one channel mode and kind of band, so that the loop carries no decision. A
// dynamic band first works out its gains and the coefficients they give for the whole run (none
// of it waits on the audio), then runs the audio on them, so that the square roots and divisions
// of the coefficients never hold up the recursion.
template <int32_t Mode, bool Static, bool HighShelf, bool Listen>
void Run(DynamicBand& band, double* __restrict x1, double* __restrict x2, const double* __restrict level,
         const double* __restrict target, int frames) noexcept {
  using B = DynamicBand;
  constexpr bool kMidSide = Mode == B::kMid || Mode == B::kSide;
  // The one channel the modes other than All process: channel 1, channel 2, the mid or the side.
  constexpr bool kFirst = Mode == B::kLeft || Mode == B::kMid;
  CStripEqBand* eq = band.eq;
  auto& split = band.split;
  double gain[B::kChunk];
  CStripEqBand::Coefficients coefficients[B::kChunk];
  if constexpr (!Static) {
    double factors[B::kChunk];
    for (int i = 0; i < frames; ++i) {
      gain[i] = band.dynamics.ApplyTarget(level[i], target[i], false);
      factors[i] = band.smoother.Process(HighShelf ? band.makeup : band.makeup * gain[i]);
    }
    // A gain that stands still (a high shelf's settled makeup) needs no new coefficients; after
    // its first move every sample's are worked out, which for an equal gain are the same bits.
    int still = 0;
    while (still < frames && factors[still] == eq[0].activeFactor) coefficients[still++] = eq[0].active;
    eq[0].CoefficientsFor(factors + still, coefficients + still, frames - still);
    if (frames > 0) eq[0].activeFactor = factors[frames - 1];
  }
  for (int i = 0; i < frames; ++i) {
    double a = x1[i], b = x2[i];
    if constexpr (kMidSide) {
      const double mid = (a + b) * 0.5, side = (a - b) * 0.5;
      a = mid;
      b = side;
    }
    if constexpr (Mode == B::kAll) {
      Lanes out;
      if constexpr (Static) {
        // Both channels together glide to the makeup.
        eq[0].ComputeCoefficients(0.0, band.smoother.Process(band.makeup), false);
        out = CStripEqBand::ProcessPair(eq[0], eq[1], Lanes{a, b});
      } else {
        out = CStripEqBand::ProcessPairWith(eq[0], eq[1], coefficients[i], Lanes{a, b});
      }
      if constexpr (HighShelf) {
        // Each channel's own split: the band below as it is, the band above by the gain.
        const Lanes low = CButterworthFilter::ProcessPair(split[0][kLow], split[1][kLow], out, kSplitOrder);
        const Lanes high = CButterworthFilter::ProcessPair(split[0][kHigh], split[1][kHigh], out, kSplitOrder);
        out = low + gain[i] * high;
      }
      a = out[0];
      b = out[1];
    } else {
      double& channel = kFirst ? a : b;
      if constexpr (Static) {
        // One channel takes the makeup as it stands.
        channel = eq[0].ComputeCoefficients(channel, band.makeup, true);
      } else {
        channel = eq[0].StepWith(channel, coefficients[i]);
      }
      if constexpr (HighShelf) {
        const Lanes bands = CButterworthFilter::ProcessPair(split[0][kLow], split[0][kHigh], Lanes{channel, channel},
                                                            kSplitOrder);
        channel = bands[0] + gain[i] * bands[1];
      }
    }
    if constexpr (kMidSide) {
      const double mid = a, side = b;
      a = mid + side;
      b = mid - side;
    }
    if constexpr (Listen) {
      const Lanes heard = CBiquad::ProcessPair(band.solo[0], band.solo[1], Lanes{a, b});
      a = heard[0];
      b = heard[1];
    }
    x1[i] = a;
    x2[i] = b;
  }
  if constexpr (!Static) {
    // The coefficients of the last sample stay the band's own, as per-sample steps leave them.
    if (frames > 0) eq[0].active = coefficients[frames - 1];
  }
}

template <int32_t Mode>
void RunMode(DynamicBand& band, double* x1, double* x2, const double* level, const double* target, int frames,
             bool listen) noexcept {
  const bool isStatic = level == nullptr, highShelf = band.type == DynamicBand::kHighShelf;
  if (isStatic) {
    listen ? Run<Mode, true, false, true>(band, x1, x2, level, target, frames)
           : Run<Mode, true, false, false>(band, x1, x2, level, target, frames);
  } else if (highShelf) {
    listen ? Run<Mode, false, true, true>(band, x1, x2, level, target, frames)
           : Run<Mode, false, true, false>(band, x1, x2, level, target, frames);
  } else {
    listen ? Run<Mode, false, false, true>(band, x1, x2, level, target, frames)
           : Run<Mode, false, false, false>(band, x1, x2, level, target, frames);
  }
}

}  // namespace

void DynamicBand::ProcessRun(double* x1, double* x2, const double* level, const double* target, int frames,
                             int32_t mode, bool listen) noexcept {
  switch (mode) {
    case kLeft:
      return RunMode<kLeft>(*this, x1, x2, level, target, frames, listen);
    case kRight:
      return RunMode<kRight>(*this, x1, x2, level, target, frames, listen);
    case kMid:
      return RunMode<kMid>(*this, x1, x2, level, target, frames, listen);
    case kSide:
      return RunMode<kSide>(*this, x1, x2, level, target, frames, listen);
    default:
      return RunMode<kAll>(*this, x1, x2, level, target, frames, listen);
  }
}

CStripEqBand::Coefficients DynamicBand::LiveCoefficients(bool isDynamic) noexcept {
  curve.ComputeCoefficients(0.0, isDynamic ? makeup * dynamics.gainInUse : makeup, false);
  return curve.active;
}

void DynamicBand::ClearNonFiniteState() noexcept {
  for (CBiquad* section : {&detector[0], &detector[1], &solo[0], &solo[1]}) section->ClearNonFiniteState();
  eq[0].ClearNonFiniteState();
  eq[1].ClearNonFiniteState();
  for (auto& pair : split)
    for (CButterworthFilter& filter : pair) filter.ClearNonFiniteState();
  if (!std::isfinite(smoother.y)) smoother.Clear();
  if (!std::isfinite(dynamics.gain + dynamics.detectorEnvelope + dynamics.detectorPeak)) {
    dynamics.gain = dynamics.gainInUse = 1.0;
    dynamics.Reset();
  }
}
