/*
 * Measures a stereo signal's loudness one sample at a time. Each side may pass its own high-pass
 * and low-pass; both sides then feed one VU stage, whose level drives the envelope, whose value
 * drives the peak hold. Init comes before SetLevelTimes, which reads the sampleRate it stores.
 */
#include "products/Ulvandor/engine/ChannelDetector.h"

#include <cmath>
#include <numbers>

namespace ulvandor {

namespace {

constexpr double kSpeechLowHz = 300.0, kSpeechHighHz = 3400.0;
constexpr double kVuTimeS = 0.01;
constexpr double kPeakHoldS = 2.0, kPeakReleaseS = 0.1;

}  // namespace

void ChannelDetector::Init(double fs) noexcept {
  sampleRate = fs;
  vu.Setup(kVuTimeS, 0.0, fs);
  level.Clear();
  peakHold.Clear();
  peakHold.Setup(0.0, kPeakHoldS, kPeakReleaseS, fs, kTimeBase);
  for (int side = 0; side < 2; ++side) {
    highPass[side].Design(CBiquad::kHighPass, kSpeechLowHz, 0.0, std::numbers::sqrt2 / 2, fs);
    lowPass[side].Design(CBiquad::kLowPass, kSpeechHighHz, 0.0, std::numbers::sqrt2 / 2, fs);
    highPass[side].ClearHistory();
    lowPass[side].ClearHistory();
  }
}

void ChannelDetector::SetLevelTimes(double attackS, double holdS, double releaseS) noexcept {
  // Init only clears level, so a changed sample rate needs this call again after it.
  level.Setup(attackS, holdS, releaseS, sampleRate, kTimeBase);
}

double ChannelDetector::Process(double left, double right, bool prefilter) noexcept {
  // With prefilter off the filters don't run and keep their old history.
  if (prefilter) {
    left = lowPass[0].ProcessSample(highPass[0].ProcessSample(left));
    right = lowPass[1].ProcessSample(highPass[1].ProcessSample(right));
  }
  vu.Process(left, right);
  // The ballistics' average of a sine reads its peak after the 3 pi / 4 factor.
  level.Process(vu.Level());
  return peakHold.Process(level.envelope);
}

void ChannelDetector::ClearNonFiniteState() noexcept {
  for (int side = 0; side < 2; ++side) {
    highPass[side].ClearNonFiniteState();
    lowPass[side].ClearNonFiniteState();
  }
  // One sum tests every term: a NaN or infinity in any of them leaves the sum non-finite, as inf -
  // inf is NaN.
  if (!std::isfinite(vu.s1 + vu.s2 + vu.maximum + vu.peak)) vu.Clear();
  if (!std::isfinite(level.envelope + level.maximum)) level.Clear();
  if (!std::isfinite(peakHold.envelope + peakHold.maximum)) peakHold.Clear();
}

}  // namespace ulvandor
