#pragma once
// One main level meter channel of the channel strip (input or output, left or right): a level
// meter in the "Meter Mode" and a read-out detector that holds its reading for 2 s and then
// falls 20 dB per 0.1 s.
#include <cstdint>

#include "dsp/channelstrip/StripMath.h"
#include "framework/dsp/CLevelMeter.h"
#include "framework/dsp/CPeakHoldDetector.h"

struct ModuleMeter {
  enum MeterMode : int32_t { kPeak = 0, kRms = 1, kEbuMomentary = 2, kEbuShortTerm = 3, kVu = 4 };

  CLevelMeter meter;
  double dbFactor = strip::kDbPerNeper;
  CPeakHoldDetector readout;

  // Allocates (the meter's windows); ends with Reset. False when a window could not be had.
  bool Setup(int32_t meterMode, double fs) noexcept;
  void Reset() noexcept;
  // Reset, and the level meter's delay rings and fast VU silent too (CLevelMeter::Clear).
  void Clear() noexcept {
    meter.Clear();
    readout.Clear();
  }
  // One sample of this channel: selector 1 the left, 2 the right (CLevelMeter::Process).
  void Feed(double x, int32_t selector) noexcept {
    meter.Process(x, x, selector);
    readout.Process(meter.referenceGain * meter.envelopeReadout);
  }
  // Feed for each of x[0], x[stride], ... (frames of them), bit for bit, a run at a time.
  void FeedBlock(const double* x, int frames, int stride, int32_t selector) noexcept;
  // first.FeedBlock(x, ..., firstSelector), then second's of y, bit for bit: the two meters run
  // side by side where their modes let them (CLevelMeter::ProcessChannels).
  static void FeedPair(ModuleMeter& first, const double* x, int32_t firstSelector, ModuleMeter& second,
                       const double* y, int32_t secondSelector, int frames, int stride) noexcept;
};

// The read-out envelope in dB (1 - envelope for an inverted detector); -inf for silence.
double DetectorLevelDb(const CPeakHoldDetector& detector) noexcept;
