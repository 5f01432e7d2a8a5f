#pragma once
// What Corvith's meters, read-outs, clip lamps and transfer-curve scope show, worked out on the
// audio thread from the compressor core's four level trackers once per display period of
// processed audio and handed to the editor, whose refresh tick writes the controls and formats
// the texts.
#include <cstddef>

#include "dsp/channelstrip/CChannelCompressor.h"
#include "products/Corvith/dsp/LevelHistogram.h"

// The meters in the core's tracker order.
enum CorvithMeter : int { kMainInputMeter = 0, kDetectorMeter = 1, kGainReductionMeter = 2, kOutputMeter = 3 };
inline constexpr int kCorvithMeters = 4;
inline constexpr int kCorvithLamps = 3;  // main input, detector, output

struct CorvithMeterReadings {
  // Bar positions 0..1: the levels from -60 to +12 dB, the gain reduction from 0 to 60 dB.
  double bar[kCorvithMeters] = {};
  // Each tracker's extreme since the meters were reset, in dB to 0.1 dB; -144 is silence.
  double readoutDb[kCorvithMeters] = {-144, -144, 0, -144};
  bool clip[kCorvithLamps] = {};
  // The transfer-curve scope's bars, input and output in dB (-60..20): the held one from the
  // detector's maximum, the current one from its held level.
  double heldInputDb = -60, heldOutputDb = -60, currentInputDb = -60, currentOutputDb = -60;
};

struct CorvithHistograms {
  LevelHistogram input, output;
};

// The readings of the core's trackers; the scope's output levels through its static curve.
CorvithMeterReadings MakeMeterReadings(const CChannelCompressor& core, bool softKnee) noexcept;

// A read-out's text: "-inf" for a silent level (never for the gain), else the value to 0.1 dB.
void FormatMeterReadout(double db, bool gain, char* text, size_t size) noexcept;

// The editor's controls that show the readings, -1 for those it lacks; the editor layout fills
// them.
struct CorvithMeterControls {
  int bar[kCorvithMeters] = {-1, -1, -1, -1};
  int readout[kCorvithMeters] = {-1, -1, -1, -1};
  int lamp[kCorvithLamps] = {-1, -1, -1};
  int transferScope = -1, stepScope = -1;
};
