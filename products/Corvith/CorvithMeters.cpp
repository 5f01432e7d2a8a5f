/*
 * Turns the compressor core's trackers into one set of display values, and such values into text.
 * Held levels drive the bars and extremes the read-outs, whose rounded values in turn light the
 * lamps. The scope points come from the detector tracker alone, its levels put through the core's
 * static gain.
 */
#include "products/Corvith/CorvithMeters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/loudness/LoudnessScale.h"

namespace {

// A level bar covers -60 to +12 dB, the gain-reduction bar 0 to 60 dB of reduction.
double LevelBar(double v) noexcept { return (std::clamp(PeakLevel(v), -60.0, 12.0) + 60) / 72; }
// Reduction fills the bar: a gain at 0 dB gives 0, one at -15 dB gives 1 - 45 / 60 = 0.25.
double GainBar(double v) noexcept { return 1 - (std::clamp(PeakLevel(v), -60.0, 0.0) + 60) / 60; }

double ScopeDb(double v) noexcept { return std::clamp(RoundToTenth(PeakLevel(v)), -60.0, 20.0); }

}  // namespace

CorvithMeterReadings MakeMeterReadings(const CChannelCompressor& core, bool softKnee) noexcept {
  CorvithMeterReadings r;
  for (int m = 0; m < kCorvithMeters; ++m) {
    const PeakHoldTracker& hold = core.MeterHold(CChannelCompressor::Meter(m));
    r.bar[m] = m == kGainReductionMeter ? GainBar(hold.held) : LevelBar(hold.held);
    r.readoutDb[m] = RoundToTenth(PeakLevel(hold.extreme));
  }
  // Tested after rounding, so lamp and read-out agree: a peak shown as 0.0 leaves the lamp dark.
  r.clip[0] = r.readoutDb[kMainInputMeter] > 0;
  r.clip[1] = r.readoutDb[kDetectorMeter] > 0;
  r.clip[2] = r.readoutDb[kOutputMeter] > 0;
  const PeakHoldTracker& detector = core.MeterHold(CChannelCompressor::kDetectorMeter);
  const double m = detector.extreme, h = detector.held;
  r.heldInputDb = ScopeDb(m);
  r.heldOutputDb = ScopeDb(core.StaticGain(m, softKnee) * m);
  r.currentInputDb = ScopeDb(h);
  r.currentOutputDb = ScopeDb(core.StaticGain(h, softKnee) * h);
  return r;
}

void FormatMeterReadout(double db, bool gain, char* text, size_t size) noexcept {
  if (!gain && db <= kFloorDb)
    std::snprintf(text, size, "-inf");
  else
    std::snprintf(text, size, "%.1lf", db);
}
