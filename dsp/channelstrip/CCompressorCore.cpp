#include "dsp/channelstrip/CCompressorCore.h"

#include <algorithm>
#include <cmath>

#include "dsp/channelstrip/StripMath.h"

void CCompressorCore::Init(double fs) noexcept {
  sampleRate = fs;
  unity = 1;
  gain = gainInUse = 1;
  exponent = 0;
  gainHold.SetRate(fs);
  gainHold.mode = GainReductionHold::kHoldGain;
  riseCoefficient = std::pow(10.0, -1 / (0.001 * fs));
  fallCoefficient = std::pow(10.0, -1 / (0.05 * fs));
  Reset();
}

void CCompressorCore::Setup(double thresholdDb, double r, double attackMs, double releaseMs, double rangeDb) noexcept {
  threshold = strip::DbToGain(thresholdDb);
  ratio = r;
  exponent = 1 / ratio - 1;
  thresholdFactor = std::pow(threshold, 1 - 1 / ratio);
  attackCoefficient = strip::OnePole(attackMs, sampleRate);
  releaseCoefficient = strip::OnePole(releaseMs, sampleRate);
  rangeGain = strip::DbToGain(rangeDb);
  rangeLow = std::min(rangeGain, 1 / rangeGain);
  rangeHigh = std::max(rangeGain, 1 / rangeGain);
  Reset();
}

void CCompressorCore::Reset() noexcept {
  gainHold.extreme = gainHold.held = gainHold.mode == GainReductionHold::kHoldGain ? 1.0 : 0.0;
  detectorEnvelope = detectorPeak = 0;
}

double CCompressorCore::ComputeGain(double x, bool bypass) noexcept {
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
  gainHold.Update(gain, ratio < 1);
  gainInUse = gain;
  return gain;
}
