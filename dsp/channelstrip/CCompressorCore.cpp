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
