/*
 * Sets up the gain computer and brings it to rest. Init has to come before Setup, because Setup
 * turns its times into coefficients with the sample rate stored by Init.
 */
#include "dsp/channelstrip/CCompressorCore.h"

#include <algorithm>
#include <cmath>

#include "dsp/channelstrip/StripMath.h"
#include "dsp/loudness/LevelFollower.h"

void CCompressorCore::Init(double fs, double envelopeRiseS, double envelopeFallS) noexcept {
  sampleRate = fs;
  unity = 1;
  gain = gainInUse = 1;
  exponent = 0;
  BallisticsFollower::SetTimes(gainHold, 0.3, 0.3, PeakHoldTracker::kTrackMinimum, fs);
  riseCoefficient = FallCoefficient(envelopeRiseS, fs);
  fallCoefficient = FallCoefficient(envelopeFallS, fs);
  Reset();
}

void CCompressorCore::Setup(double thresholdDb, double r, double attackMs, double releaseMs, double rangeDb) noexcept {
  threshold = strip::DbToGain(thresholdDb);
  ratio = r;
  upward = ratio < 1;
  exponent = 1 / ratio - 1;
  // Makes the curve meet 1 at the threshold: with threshold 0.1 and ratio 2, a detector of 0.4
  // gives a gain of 4^-0.5 = 0.5.
  thresholdFactor = std::pow(threshold, 1 - 1 / ratio);
  attackCoefficient = strip::OnePole(attackMs, sampleRate);
  releaseCoefficient = strip::OnePole(releaseMs, sampleRate);
  rangeGain = strip::DbToGain(rangeDb);
  rangeLow = std::min(rangeGain, 1 / rangeGain);
  rangeHigh = std::max(rangeGain, 1 / rangeGain);
  // Reset leaves the gain alone, so new settings continue from the current gain; only Clear
  // returns it to 1.
  Reset();
}

void CCompressorCore::Reset() noexcept {
  gainHold.Reset();
  detectorEnvelope = detectorPeak = 0;
}

void CCompressorCore::Clear() noexcept {
  Reset();
  gain = gainInUse = 1;
  lastDetector = 0;
}
