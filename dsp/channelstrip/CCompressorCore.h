#pragma once
// The gain computer of the de-esser and of Vardune's dynamic bands: a static curve output =
// threshold (x / threshold)^(1 / ratio) above the threshold, one-pole attack and release on the
// gain, limited by the range, with a detector envelope and a held gain for the meters. A ratio
// below 1 expands upwards. The attack is the gain's move away from 1 as the level rises above the
// threshold (down for compression, up for expansion), the release its way back, so that a
// detector that follows the signal's magnitude sample by sample holds the move of its peaks.
#include <algorithm>
#include <cmath>

#include "dsp/loudness/PeakHoldTracker.h"

struct CCompressorCore {
  double unity = 1;
  double exponent = 0;         // 1 / ratio - 1
  double thresholdFactor = 1;  // threshold^(1 - 1 / ratio)
  double gain = 1;
  double lastDetector = 0;
  double sampleRate = 48000;
  double threshold = 1, ratio = 1;
  bool upward = false;  // ratio below 1
  double attackCoefficient = 0, releaseCoefficient = 0;
  double rangeGain = 0;
  double rangeLow = 0, rangeHigh = 0;  // the smaller and the larger of rangeGain and its inverse
  PeakHoldTracker gainHold;  // mode 1: the deepest gain
  double detectorEnvelope = 0, detectorPeak = 0;
  double riseCoefficient = 0, fallCoefficient = 0;
  double gainInUse = 1;

  // The detector envelope rises and falls by 20 dB in the given times (0: at once); the
  // de-esser's are 1 ms and 50 ms.
  void Init(double fs, double envelopeRiseS = 0.001, double envelopeFallS = 0.05) noexcept;
  // Times in ms; ends with Reset.
  void Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb) noexcept;
  double ComputeGain(double detector, bool bypass) noexcept { return ApplyTarget(detector, Target(detector), bypass); }
  // ComputeGain in two steps: the static curve's gain for a detector level, and the gain's move
  // toward it with the meters. Targets gives a run's targets in one vectorised pass, to within a
  // few units in the last place of Target's.
  double Target(double detector) const noexcept {
    return detector > threshold ? std::exp(std::log(detector) * exponent) * thresholdFactor : 1.0;
  }
  void Targets(const double* detector, double* target, int count) const noexcept;
  double ApplyTarget(double detector, double target, bool bypass) noexcept;
  // The gain hold and the detector envelope and peak back to rest.
  void Reset() noexcept;
  // Reset, and the gain back at unity: nothing of the signal so far remains.
  void Clear() noexcept;
};

inline double CCompressorCore::ApplyTarget(double x, double target, bool bypass) noexcept {
  lastDetector = x;
  const bool away = upward ? target > gain : target < gain;
  gain = target + (gain - target) * (away ? attackCoefficient : releaseCoefficient);
  if (bypass) {
    gain = 1;
  } else {
    // The range bounds the gain in both directions: down for compression, up for expansion.
    gain = std::clamp(gain, rangeLow, rangeHigh);
  }
  const double ax = std::abs(x);
  detectorPeak = std::max(detectorPeak, ax);
  detectorEnvelope = ax + (detectorEnvelope - ax) * (ax > detectorEnvelope ? riseCoefficient : fallCoefficient);
  gainHold.ProcessMinimum(gain, ratio < 1);
  gainInUse = gain;
  return gain;
}
