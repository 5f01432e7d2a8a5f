#include "products/Vardune/dsp/DynamicBand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Lanes = cvec::V;

constexpr double kDetectorFallS = 0.1;  // the detector meter falls 20 dB per 100 ms, rises at once
constexpr int32_t kSplitOrder = 0;      // Linkwitz-Riley, 24 dB per octave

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
  for (CStripEqBand* section : {&eq[0], &eq[1], &curve}) {
    section->Clear();
    section->sampleRate = fs;
  }
  rate = fs;
  // The band glides to its makeup from flat, not from a notch.
  smoother.Clear();
  smoother.y = 1.0;
  split[0].Clear();
  split[1].Clear();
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
  split[0].Setup(f, f, f, f, kSplitOrder, rate);
  split[1].Setup(f, f, f, f, kSplitOrder, rate);
}

void DynamicBand::ProcessBlock(double* x1, double* x2, const double* d1, const double* d2, int frames,
                               int32_t mode, bool isStatic, bool listen, bool filterDetector) noexcept {
  const bool midSide = mode == kMid || mode == kSide;
  const bool highShelf = type == kHighShelf;
  for (int i = 0; i < frames; ++i) {
    double a = x1[i], b = x2[i];
    double da = d1[i], db = d2[i];
    if (midSide) {
      const double mid = (a + b) * 0.5, side = (a - b) * 0.5;
      a = mid;
      b = side;
      const double dMid = (da + db) * 0.5, dSide = (da - db) * 0.5;
      da = dMid;
      db = dSide;
    }
    // The one channel the modes other than All process: channel 1, channel 2, the mid or the side.
    const bool first = mode == kAll || mode == kLeft || mode == kMid;
    double g = 1.0;
    double y;
    if (isStatic) {
      // Only both channels together glide to the makeup; one channel takes it as it stands.
      y = mode == kAll ? smoother.Process(makeup) : makeup;
    } else {
      double level;
      if (mode == kAll) {
        const Lanes d = filterDetector ? CBiquad::ProcessPair(detector[0], detector[1], Lanes{da, db}) : Lanes{da, db};
        level = std::max(std::fabs(d[0]), std::fabs(d[1]));
      } else if (first) {
        level = std::fabs(filterDetector ? detector[0].ProcessSample(da) : da);
      } else {
        level = std::fabs(filterDetector ? detector[1].ProcessSample(db) : db);
      }
      g = dynamics.ComputeGain(level, false);
      y = smoother.Process(highShelf ? makeup : makeup * g);
    }
    if (mode == kAll) {
      eq[0].ComputeCoefficients(0.0, y, false);
      Lanes out = CStripEqBand::ProcessPair(eq[0], eq[1], Lanes{a, b});
      if (highShelf && !isStatic) {
        // Each channel's own split: the band below as it is, the band above by the gain.
        split[0].ProcessSample(out[0], kSplitOrder, 2);
        split[1].ProcessSample(out[1], kSplitOrder, 2);
        out = Lanes{split[0].outputs[0] + g * split[0].outputs[1], split[1].outputs[0] + g * split[1].outputs[1]};
      }
      a = out[0];
      b = out[1];
    } else {
      double& channel = first ? a : b;
      channel = eq[0].ComputeCoefficients(channel, y, true);
      if (highShelf && !isStatic) {
        split[0].ProcessSample(channel, kSplitOrder, 2);
        channel = split[0].outputs[0] + g * split[0].outputs[1];
      }
    }
    if (midSide) {
      const double mid = a, side = b;
      a = mid + side;
      b = mid - side;
    }
    if (listen) {
      const Lanes heard = CBiquad::ProcessPair(solo[0], solo[1], Lanes{a, b});
      a = heard[0];
      b = heard[1];
    }
    x1[i] = a;
    x2[i] = b;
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
  split[0].ClearNonFiniteState();
  split[1].ClearNonFiniteState();
  if (!std::isfinite(smoother.y)) smoother.Clear();
  if (!std::isfinite(dynamics.gain + dynamics.detectorEnvelope + dynamics.detectorPeak)) {
    dynamics.gain = dynamics.gainInUse = 1.0;
    dynamics.Reset();
  }
}
