#pragma once
// What Kestrow's editor shows of the audio: the six bars, their maxima, the clip lights and the
// two loudness read-outs, computed on the audio thread once a display period and handed to the
// editor's refresh tick as one set (MeterHandover); the texts the tick writes; the indices of
// the controls they go to.
#include <cstddef>

#include "dsp/loudness/MultiChannelLimiter.h"

struct KestrowMeterReadings {
  static constexpr int kMeters = MultiChannelLimiter::kMeterCount;  // input, reduction, output: left, right
  // Bar values 0..1: the levels over -60..+12 dB (73 frames), the reductions 0 (none) to 1 (60 dB).
  double bar[kMeters] = {0, 0, 0, 0, 0, 0};
  // The maxima since their reset, in dB rounded to 0.1; levels at -144 when there was none.
  double maximumDb[kMeters] = {-144, -144, 0, 0, -144, -144};
  bool inputClip[2] = {false, false};
  bool outputClip[2] = {false, false};
  // The current and the second loudness read-out of the mode; at -144 or below there is none.
  double loudness[2] = {-144, -144};
};

// Indices of the controls the readings and labels go to; -1 where the editor has none.
struct KestrowEditorControls {
  int bars[KestrowMeterReadings::kMeters] = {-1, -1, -1, -1, -1, -1};
  int maxima[KestrowMeterReadings::kMeters] = {-1, -1, -1, -1, -1, -1};
  int inputClip[2] = {-1, -1};
  int outputClip[2] = {-1, -1};
  int loudness[2] = {-1, -1};
  int unitLabels[2] = {-1, -1};  // the input and output columns' "dBFS" / "dBTP"
  int loudnessLabels[2] = {-1, -1};  // "CURRENT", then "MAX." or "LRA"
  int modeLabel = -1;
  int thresholdKnob = -1, thresholdPanel = -1, driveKnob = -1, drivePanel = -1, linkButton = -1;
  // What the labels show now, so that the tick writes them only when a setting moved them.
  int shownTruePeak = -1, shownLoudnessMode = -1, shownDriveMode = -1, shownTooltips = -1;
};

namespace kestrow {

// A level's bar value: dB (-60 for 6.309e-8 and below) held to -60..+12 over 72 dB.
double LevelBarValue(double level) noexcept;
// A reduction factor's bar value: 0 for none, 1 for 60 dB or more.
double ReductionBarValue(double factor) noexcept;
// A level in dB rounded to 0.1 dB, -144 for 6.309e-8 and below.
double RoundedLevelDb(double level) noexcept;
// The maxima's texts: "%.1lf", levels at -144 or below "-inf"; the reductions always a number.
void FormatMaximum(char* text, size_t size, double db, bool level) noexcept;
// A loudness read-out: "%.1lf" above -144, "---" otherwise.
void FormatLoudness(char* text, size_t size, double value) noexcept;

}  // namespace kestrow
