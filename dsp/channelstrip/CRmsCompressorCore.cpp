/*
 * Computes a compressor gain from the windowed RMS of the louder detector channel and applies it
 * to both signal channels, so that the stereo image holds. Setup prepares the step factors and the
 * ring of squares; Process slides the window, finds the target gain and moves the gain towards it.
 */
#include "dsp/channelstrip/CRmsCompressorCore.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/channelstrip/StripMath.h"

using strip::kSixDbDivisor;

void CRmsCompressorCore::Clear() noexcept {
  gain = targetGain = 1;
  sum = 0;
  index = 0;
  if (ring) std::fill(ring.get(), ring.get() + capacity, 0.0);
  autoReleaseLevel = 0;
  outA = outB = 0;
}

void CRmsCompressorCore::Setup(double thresholdDb, double r, double attackMs, double releaseMs, int32_t autoRel,
                               double windowMs, double makeUpDb, double fs) noexcept {
  sampleRate = fs;
  const double thr = std::min(thresholdDb, -0.1);
  threshold = std::exp(thr / kSixDbDivisor);
  previousRatio = ratio;
  ratio = std::max(r, 0.0001);
  inverseRatio = 1 / ratio;
  if (thr == -0.1 || previousRatio < 0.1) gain = targetGain = 1;
  // thr is negative, so both factors exceed 1: |thr| dB over the attack or release time.
  auto perSample = [&](double ms) { return std::exp(-(thr / std::max(ms * fs / 1000, 0.0)) / kSixDbDivisor); };
  // At a -12 dB threshold, 10 ms at 48 kHz spreads 12 dB over 480 samples, 0.025 dB each. A time
  // of 0 gives an infinite factor, and the gain then lands on its target in one sample.
  attackFactor = perSample(attackMs);
  releaseFactor = perSample(releaseMs);
  attackStep = 1 / attackFactor;
  if (!ring) {
    capacity = std::max(int32_t(fs), 1);
    ring.reset(new (std::nothrow) double[capacity]());
    // Without a ring, Process falls back to the plain magnitude, and the next Setup tries the
    // allocation again.
    if (!ring) capacity = 0;
  }
  window = std::min(std::max(1, int32_t(windowMs / 1000 * fs)), std::max(capacity, 1));
  if (window != previousWindow) {
    // Sum, index and ring must restart together, or Process would subtract old squares that the
    // sum does not contain.
    sum = 0;
    index = 0;
    if (ring) std::fill(ring.get(), ring.get() + std::min(window, capacity), 0.0);
    previousWindow = window;
  }
  makeUp = std::exp(makeUpDb / kSixDbDivisor);
  targetGain = 1;
  autoRelease = autoRel;
  autoReleaseCoefficient = std::exp(-1 / (0.5 * fs));
}

void CRmsCompressorCore::Process(double a, double b, double detA, double detB, double mix) noexcept {
  const double v = std::max(std::abs(detA), std::abs(detB));
  // A window of one sample holds v^2 alone, whose root is v.
  double rms = v;
  if (window > 1 && ring && window <= capacity) {
    const double oldest = ring[index];
    ring[index] = v * v;
    // The floor at 0 keeps rounding errors from driving the sum negative.
    sum = v * v + std::max(sum - oldest, 0.0);
    if (++index >= window) index = 0;
    rms = std::sqrt(sum / window);
  }
  // With threshold 0.5, ratio 4 and an RMS of 0.9, the target is (0.4 / 4 + 0.5) / 0.9, about
  // 0.67.
  targetGain = rms > threshold ? ((rms - threshold) * inverseRatio + threshold) / rms : 1;
  if (gain > targetGain)
    gain = std::max(gain * attackStep, targetGain);
  else
    gain = std::min(gain * releaseFactor, targetGain);
  if (autoRelease) {
    const double g = std::max(std::abs(std::log(gain) * strip::kDbPerNeper), 0.1);
    autoReleaseLevel = g + (autoReleaseLevel - g) * autoReleaseCoefficient;
    // Replaces the release set by Setup: a smoothed reduction of 6 dB at 48 kHz gives exp(1 /
    // 2880), so deeper compression recovers more slowly.
    releaseFactor = std::exp(1 / std::max(autoReleaseLevel / 100 * sampleRate, 1.0));
  }
  const double m = mix / 100;
  outA = makeUp * gain * a * m + (1 - m) * a;
  outB = makeUp * gain * b * m + (1 - m) * b;
}
