#include "products/Drevik/dsp/CSegmentLimiter.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double kSilenceLevel = 6.309e-8;  // -144 dB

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
  }
  if (capacity == 0) {
    delayLength = ringSize = 0;
    return false;
  }
  delayLength = d;
  ringSize = kStride * d;
  for (int32_t length = 0; length < d; ++length) smoothing[size_t(length)] = std::pow(10.0, -1 / (2.0 * std::max(length, 1)));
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
  gainSmoother.attack = gainSmoother.release = 0;
  peakFollower.attack = Coefficient(attackSeconds, sampleRate);
  peakFollower.release = Coefficient(releaseSeconds, sampleRate);
}

void CSegmentLimiter::MarkEndedSegment() noexcept {
  // The segment's first sample when it is still in the ring; a segment longer than that has run
  // on its peak so far since it filled the ring, and its gain goes on from the oldest sample.
  const int32_t back = std::min(segmentLength + 1, delayLength - 1);
  int32_t w = writePosition - back * kStride;
  if (w < 0) w += ringSize;
  ring[size_t(w) + 1] = SegmentGain();
  ring[size_t(w) + 2] = double(segmentLength);
}

void CSegmentLimiter::FollowAutoRelease(double x) noexcept {
  const double level = std::fabs(x);
  const double levelDb = level > kSilenceLevel ? 20 * std::log10(level) : -144.0;
  const double over = std::max(levelDb - ceilingDb + 7, 0.0);
  // 12.5 ms with the level 7 dB under the ceiling, 0.32 s at the ceiling, 1 s 2.45 dB above it.
  const double seconds = std::pow(3.5, over / 2.7 - 3.5);
  peakFollower.attack = Coefficient(attackSeconds, sampleRate);
  peakFollower.release = Coefficient(seconds, sampleRate);
}
