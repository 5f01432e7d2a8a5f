#pragma once
// What one refresh of Brivant's meter section shows: the two needle meters (left and right
// channel) with their read-outs, lamps, mode label and reference, the clip LED and the
// gain-reduction meters of the dynamics pages. The audio thread works it out every 25 ms of
// audio and hands it over (MeterHandover.h); the editor's refresh tick sets the controls and
// formats the texts from it.
#include <cstddef>
#include <cstdint>

struct BrivantMeterReadings {
  bool bypassed = false;       // the meters rest and the labels are blank
  bool gainReduction = false;  // "Meter Display Mode" Gr: no reference read-out
  int32_t meterMode = 4;       // "Meter Mode": the label's text
  double reference = 0;        // dBFS of the current "Meter Mode"
  double needle[2] = {};       // left, right: 0..1 on the meter scale
  double holdNeedle[2] = {};   // the second needle, of the held reading
  bool lamp[2] = {};
  double holdDb[2] = {-144, -144};     // the left read-out
  double maximumDb[2] = {-144, -144};  // the right read-out
  bool clipLed = false;
  // Comp1, Comp2, Gate1, Gate2, Deesser1, Deesser2, Limit1, Limit2 (both of a de-esser's meters
  // take its value): frame values, 1 the last frame and more for a gate below -60 dB.
  double gainReductionMeter[8] = {};
};

namespace brivant {

// A read-out's text: "-INF" at or below -144 dB under the reference, else one decimal.
void FormatMeterDb(char* text, size_t size, double db, double reference) noexcept;
// The mode label: "GR" in the Gr display, else the "Meter Mode" text; four blanks when bypassed.
const char* MeterModeLabel(const BrivantMeterReadings& readings) noexcept;
// The gain in dB a detector value says (x holds 1 - gain; inverted detectors hold the gain):
// 0 without reduction, -144 for a gain of 0.
double GainReductionDb(double x, bool inverted) noexcept;

}  // namespace brivant
