// The needles' ballistics for each meter mode, the over and peak-hold detectors beside them, and
// what the editor is handed of them.
#include <cmath>

#include "framework/dsp/MeterTime.h"
#include "products/Cavrel/Cavrel.h"

using namespace cavrel;

namespace {

// One meter mode's detector and times: the window or ballistics time, attack, hold and release
// (s) and the reference offset (dB).
struct Ballistics {
  int detector;
  double time, attack, hold, release, offsetDb;
};

// Only the peak needle has ballistics of its own: an instant rise, a 0.1 s hold and a fall to a
// tenth every 0.3 s. "EBU ML" integrates 0.3 s where BS.1770's momentary loudness has 0.4 s; the
// RMS needle of "RMS+3dB" reads a sine's peak level.
Ballistics BallisticsOf(int meterMode) noexcept {
  switch (meterMode) {
    case kRms:
      return {CLevelMeter::kStereoRms, 0.6, 0, 0, 0, 0};
    case kRmsPlus3:
      return {CLevelMeter::kStereoRms, 0.6, 0, 0, 0, -3};
    case kEbuMl:
      return {CLevelMeter::kLoudness, 0.3, 0, 0, 0, 0};
    case kEbuSl:
      return {CLevelMeter::kLoudnessLong, 3.0, 0, 0, 0, 0};
    case kVu:
      return {CLevelMeter::kVu, 0.27, 0, 0, 0, 0};
    case kPpm:
      return {CLevelMeter::kPpm, 0, 0, 0, 0, 0};
    default:
      return {CLevelMeter::kPeak, 0, 0, 0.1, 0.3, 0};
  }
}

double Amplitude(double db) noexcept { return db <= -144 ? 0.0 : std::pow(10.0, db / 20); }

}  // namespace

void Cavrel::SetupBallistics() noexcept {
  const Ballistics b = BallisticsOf(mirror.meterMode);
  for (CNeedleMeter& needle : needles)
    needle.Setup(b.time, b.attack, b.hold, b.release, b.offsetDb, meterRate, b.detector, mirror.delayMs);
  // The read-outs' held peak: instant, held 2 s, then a tenth every 0.1 s.
  for (CPeakHoldDetector& held : peakHold) held.Setup(0, 2, 0.1, meterRate, 10);
}

void Cavrel::UpdateMeterSetup() noexcept {
  displayPeriod = SamplesForSeconds(1 / mirror.framesPerSecond, meterRate);
  if (displayPeriod < 1) displayPeriod = 1;
  displayCounter = 0;
  SetupBallistics();
  // The over lamps light within 10 ms, stay 0.3 s and fade by a tenth every 0.3 s.
  for (CPeakHoldDetector& lamp : overLamp) lamp.Setup(0.01, 0.3, 0.3, meterRate, 10);
}

void Cavrel::ResetMeters() noexcept {
  for (CNeedleMeter& needle : needles) needle.Reset();
  for (CPeakHoldDetector& held : peakHold) {
    held.envelope = 0;
    held.holdCounter = held.state = 0;
  }
  PublishReadings();
}

double Cavrel::ReferenceLevel(int meterMode) const noexcept {
  return mirror.refLevel[ReferenceParameter(meterMode) - kRefLevelPeak];
}

double Cavrel::OverThreshold(int meterMode) const noexcept {
  return Amplitude(ReferenceLevel(meterMode) + (meterMode == kPpm ? kPpmOverDb : 0.0));
}

void Cavrel::PublishReadings() noexcept {
  CavrelReadings r;
  r.meterMode = mirror.meterMode;
  for (int k = 0; k < 2; ++k) {
    const CNeedleMeter& needle = needles[k];
    r.level[k] = needle.referenceGain * needle.envelopeReadout;
    r.maximum[k] = needle.referenceGain * needle.maximumReadout;
    r.held[k] = peakHold[k].envelope;
    r.lamp[k] = overLamp[k].envelope;
  }
  meterHandover.Publish(r);
}

double Cavrel::RoundedMaximumDb(int k) const noexcept {
  const double maximum = needles[k].referenceGain * needles[k].maximumReadout;
  if (!(maximum > 0)) return -144;
  const double db = 20 * std::log10(maximum) - ReferenceLevel(mirror.meterMode);
  return db <= -144 ? -144 : std::floor(10 * db + 0.5) / 10;
}
