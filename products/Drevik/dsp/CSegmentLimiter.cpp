#include "products/Drevik/dsp/CSegmentLimiter.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double kLn10 = 2.302585092994046, kLn35 = 1.252762968495368;  // ln 10, ln 3.5

}  // namespace

double CSegmentLimiter::Factor(double db) noexcept { return std::exp(db / kSixDbDivisor); }

double CSegmentLimiter::Coefficient(double seconds, double fs) noexcept {
  const double samples = seconds * fs;
  return samples > 0 ? std::pow(10.0, -1 / samples) : 0.0;
}

bool CSegmentLimiter::Init(double fs, double ms) noexcept {
  sampleRate = fs;
  lookAheadMs = ms;
  int32_t d = int32_t(ms / 1000 * fs);
  if (ms == kShortLookAheadMs) d = kShortDelay;
  if (ms == kLongLookAheadMs) d = kLongDelay;
  // Two entries at least: the sample written and the one read.
  d = std::max(d, 2);
  if (kStride * d > capacity) {
    ring.reset(new (std::nothrow) double[size_t(kStride) * size_t(d)]);
    smoothing.reset(new (std::nothrow) double[size_t(d)]);
    capacity = ring && smoothing ? kStride * d : 0;
    smoothingFilled = 0;
  }
  if (capacity == 0) {
    delayLength = ringSize = 0;
    return false;
  }
  delayLength = d;
  ringSize = kStride * d;
  for (int32_t length = smoothingFilled; length < d; ++length)
    smoothing[size_t(length)] = std::pow(10.0, -1 / (2.0 * std::max(length, 1)));
  smoothingFilled = std::max(smoothingFilled, d);
  Restart();
  return true;
}

void CSegmentLimiter::ClearDelay() noexcept {
  for (int32_t i = 0; i < ringSize; i += kStride) {
    ring[size_t(i)] = 0.0;
    ring[size_t(i) + 1] = 1.0;
    ring[size_t(i) + 2] = 0.0;
  }
}

void CSegmentLimiter::Restart() noexcept {
  segmentClass = previousClass = 0;
  segmentLength = 0;
  segmentPeak = previousInput = 0;
  currentGain = appliedGain = 1.0;
  lastOutput = 0;
  lastGain = 1.0;
  writePosition = 0;
  gainSmoother.Clear();
  // The smoother starts at rest, at the gain 1 that the silent ring carries: from 0 it would
  // glide up through the first samples and the meters would show a reduction nothing made.
  gainSmoother.envelope = 1.0;
  gainSmoother.state = CPeakHoldDetector::kReleasing;
  peakFollower.Clear();
  SetFollowerTimes();
  if (ring) ClearDelay();
}

void CSegmentLimiter::SetParameters(double ceilingDbIn, double gainDb, double attackS, double releaseS,
                                    int32_t autoReleaseOn) noexcept {
  linearCeiling = Factor(ceilingDbIn);
  linearGain = Factor(gainDb);
  ceilingDb = ceilingDbIn;
  autoRelease = autoReleaseOn;
  attackSeconds = attackS;
  releaseSeconds = releaseS;
  SetFollowerTimes();
}

void CSegmentLimiter::SetFollowerTimes() noexcept {
  autoReleaseKnee = std::pow(10.0, (ceilingDb - 7) / 20);
  autoReleaseFastest = Coefficient(std::pow(3.5, -3.5), sampleRate);
  gainSmoother.attack = gainSmoother.release = 0;
  peakFollower.attack = Coefficient(attackSeconds, sampleRate);
  peakFollower.release = Coefficient(releaseSeconds, sampleRate);
}

double CSegmentLimiter::AutoReleaseCoefficient(double x) const noexcept {
  // Up to 7 dB under the ceiling the time is its shortest, 12.5 ms; above, 3.5^(over / 2.7 - 3.5)
  // seconds for `over` dB past that: 0.32 s at the ceiling, 1 s 2.45 dB above it.
  const double level = std::fabs(x);
  if (level <= autoReleaseKnee) return autoReleaseFastest;
  const double over = 20 * std::log10(level) - ceilingDb + 7;
  const double seconds = std::exp(kLn35 * (over / 2.7 - 3.5));
  return std::exp(-kLn10 / (seconds * sampleRate));
}

template <int32_t Mode, bool AutoRelease>
void CSegmentLimiter::Run(const double* x, double* out, double* gains, int32_t n) noexcept {
  // Locals, so that the ring's stores need not reload them.
  double* const r = ring.get();
  const double* const smooth = smoothing.get();
  const int32_t d = delayLength, size = ringSize, last = d - 1;
  const double raise = linearGain, top = linearCeiling;
  int32_t cls = segmentClass, previous = previousClass, length = segmentLength, w = writePosition;
  double peak = segmentPeak, before = previousInput, gain = currentGain, applied = appliedGain;
  CPeakHoldDetector follower = peakFollower, smoother = gainSmoother;
  auto segmentGain = [&] { return peak > top ? top / peak : 1.0; };
  for (int32_t i = 0; i < n; ++i) {
    const double v = x[i] * raise;
    const double step = Mode == kHalfWaves ? v : v - before;
    cls = step > 0 ? 1 : step < 0 ? -1 : 0;
    if (cls == previous) {
      ++length;
    } else if (previous != 0) {
      // The segment's first sample when it is still in the ring; a segment longer than that has
      // run on its peak so far since it filled the ring, and its gain goes on from the oldest
      // sample.
      const int32_t back = std::min(length + 1, last);
      int32_t at = w - back * kStride;
      if (at < 0) at += size;
      r[at + 1] = segmentGain();
      r[at + 2] = double(length);
      length = 0;
      peak = 0;
    }
    before = v;
    previous = cls;
    if (AutoRelease) follower.release = AutoReleaseCoefficient(v);
    peak = std::max(peak, follower.ProcessWithoutHold(v));

    r[w] = v;
    r[w + 1] = kNoMark;
    r[w + 2] = 0.0;
    w += kStride;
    if (w == size) w = 0;

    // A mark is as likely as not on noise: taken without a branch.
    const double* entry = r + w;
    const bool marked = entry[1] >= 0;
    gain = marked ? entry[1] : gain;
    if (Mode == kSlopes) {
      const double c = smooth[size_t(std::min(entry[2], double(last)))];
      smoother.attack = smoother.release = marked ? c : smoother.release;
    }
    if (length >= last && cls != 0) {
      // The segment fills the ring: the sample read is its own, and its gain is the one its peak
      // so far asks for.
      gain = segmentGain();
      if (Mode == kSlopes) smoother.attack = smoother.release = smooth[last];
    }
    applied = Mode == kHalfWaves ? gain : smoother.ProcessWithoutHold(gain);
    out[i] = entry[0];
    gains[i] = applied;
  }
  segmentClass = cls;
  previousClass = previous;
  segmentLength = length;
  writePosition = w;
  segmentPeak = peak;
  previousInput = before;
  currentGain = gain;
  appliedGain = lastGain = applied;
  peakFollower = follower;
  gainSmoother = smoother;
  if (n > 0) lastOutput = out[n - 1];
}

void CSegmentLimiter::ProcessBlock(const double* x, double* out, double* gains, int32_t n, int32_t mode) noexcept {
  if (ringSize == 0) {
    for (int32_t i = 0; i < n; ++i) out[i] = 0, gains[i] = appliedGain;
    lastOutput = 0;
    return;
  }
  if (autoRelease) peakFollower.attack = Coefficient(attackSeconds, sampleRate);
  if (mode == kHalfWaves)
    autoRelease ? Run<kHalfWaves, true>(x, out, gains, n) : Run<kHalfWaves, false>(x, out, gains, n);
  else
    autoRelease ? Run<kSlopes, true>(x, out, gains, n) : Run<kSlopes, false>(x, out, gains, n);
}
