#pragma once
// The de-esser's gain computer: a static curve output = threshold (x / threshold)^(1 / ratio)
// above the threshold, one-pole attack and release on the gain, limited by the range, with a
// detector envelope and a held gain for the meters. A ratio below 1 expands upwards.
#include <algorithm>
#include <cmath>

#include "dsp/channelstrip/GainReductionHold.h"

struct CCompressorCore {
  double unity = 1;
  double exponent = 0;         // 1 / ratio - 1
  double thresholdFactor = 1;  // threshold^(1 - 1 / ratio)
  double gain = 1;
  double lastDetector = 0;
  double sampleRate = 48000;
  double threshold = 1, ratio = 1;
  double attackCoefficient = 0, releaseCoefficient = 0;
  double rangeGain = 0;
  double rangeLow = 0, rangeHigh = 0;  // the smaller and the larger of rangeGain and its inverse
  GainReductionHold gainHold;  // mode 1: the deepest gain
  double detectorEnvelope = 0, detectorPeak = 0;
  double riseCoefficient = 0, fallCoefficient = 0;
  double gainInUse = 1;

  void Init(double fs) noexcept;
  // Times in ms; ends with Reset.
  void Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb) noexcept;
  double ComputeGain(double detector, bool bypass) noexcept;
  // The gain hold and the detector envelope and peak back to rest.
  void Reset() noexcept;
};

inline double CCompressorCore::ComputeGain(double x, bool bypass) noexcept {
  lastDetector = x;
  const double target = x > threshold ? std::pow(x, exponent) * thresholdFactor : 1.0;
  gain = target + (gain - target) * (target < gain ? attackCoefficient : releaseCoefficient);
  if (bypass) {
    gain = 1;
  } else {
    // The range bounds the gain in both directions: down for compression, up for expansion.
    gain = std::clamp(gain, rangeLow, rangeHigh);
  }
  const double ax = std::abs(x);
  detectorPeak = std::max(detectorPeak, ax);
  detectorEnvelope = ax + (detectorEnvelope - ax) * (ax > detectorEnvelope ? riseCoefficient : fallCoefficient);
  gainHold.UpdateGain(gain, ratio < 1);
  gainInUse = gain;
  return gain;
}
