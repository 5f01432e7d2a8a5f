#include "framework/dsp/CLevelMeter.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "framework/dsp/MeterTime.h"

CLevelMeter::CLevelMeter() noexcept { Setup(0, 0.3, 0, 0.3, 0, 44100, kRms, 0); }

bool CLevelMeter::Setup(double t, double attackS, double holdS, double releaseS, double referenceDb, double fs,
                        int32_t meterMode, double delayMs) noexcept {
  mode = meterMode;
  bool ok = power.Setup(0.4, 0.75, fs, 0);
  ok &= average.Setup(0.3, 0.75, fs);
  vu.Setup(0.23, 0, fs);
  attack = release = 0;
  holdLength = 0;
  switch (mode) {
    case kRms:
    case kStereoRms:
      attack = BallisticCoefficient(10, attackS, fs);
      release = BallisticCoefficient(10, releaseS, fs);
      ok &= power.Setup(t, 1.0, fs, mode == kStereoRms ? 1 : 0);
      break;
    case kLoudness:
    case kLoudnessLong:
      ok &= power.Setup(t, 1 - 100 / (1000 * t), fs, 0);
      break;
    case kVu:
      vu.Setup(t, 0, fs);
      break;
    case kAverage:
      attack = BallisticCoefficient(345, attackS, fs);
      release = BallisticCoefficient(345, releaseS, fs);
      ok &= average.Setup(t, 1.0, fs);
      break;
    case kPeak:
      attack = BallisticCoefficient(10, attackS, fs);
      release = BallisticCoefficient(10, releaseS, fs);
      break;
    case kFastVu:
      attack = BallisticCoefficient(345, attackS, fs);
      release = BallisticCoefficient(345, releaseS, fs);
      fastVu.Setup(0.01, 0, fs);
      break;
    default:
      break;
  }
  holdLength = SamplesForSeconds(holdS, fs);
  DesignKWeighting(leftStage1, leftStage2, fs);
  DesignKWeighting(rightStage1, rightStage2, fs);
  referenceGain = ReferenceGain(referenceDb);
  referenceLevel = -referenceDb;
  const int capacity = SamplesForSeconds(1, fs);
  const int delay = SamplesForSeconds(delayMs / 1000, fs);
  for (CSampleRing* ring : {&leftDelay, &rightDelay}) {
    if (ring->capacity == capacity)
      ring->SetLength(delay);
    else
      ok &= ring->Allocate(capacity, delay);
  }
  Reset();
  return ok;
}

bool CLevelMeter::SetupForDisplayMode(int32_t displayType, double fs) noexcept {
  switch (displayType) {
    case 1:
      return Setup(0.6, 0, 0, 0, -3, fs, kStereoRms, 0);
    case 2:  // a 0.3 s window where BS.1770's momentary loudness has 0.4 s
      return Setup(0.3, 0, 0, 0, 0, fs, kLoudness, 0);
    case 3:
      return Setup(3.0, 0, 0, 0, 0, fs, kLoudnessLong, 0);
    case 4:
      return Setup(0.27, 0, 0, 0, -18, fs, kVu, 0);
    default:
      return Setup(0, 0, 0.1, 0.3, 0, fs, kPeak, 0);
  }
}

void CLevelMeter::Reset() noexcept {
  holdState = kIdle;
  envelope = maximum = minimum = 0;
  envelopeReadout = maximumReadout = minimumReadout = 0;
  leftStage1.ClearHistory();
  leftStage2.ClearHistory();
  rightStage1.ClearHistory();
  rightStage2.ClearHistory();
  power.Clear();
  vu.Clear();
  average.Clear();
  samplePeak = 0;
  loudnessLevel = 0;
}

bool CLevelMeter::ClearNonFiniteState() noexcept {
  const double running = envelope + maximum + minimum + samplePeak + loudnessLevel + power.sum + average.sum + vu.s1 +
                         vu.s2 + fastVu.s1 + fastVu.s2;
  bool finite = std::isfinite(running);
  for (CPrewarpedBiquad* stage : {&leftStage1, &leftStage2, &rightStage1, &rightStage2})
    finite = !stage->ClearNonFiniteState() && finite;
  if (finite) return false;
  Reset();
  fastVu.Clear();
  return true;
}
