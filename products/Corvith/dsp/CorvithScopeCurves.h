#pragma once
// What Corvith's two scopes draw, worked out on a compressor core of their own, set up from the
// settings the live core was set up from (a copy the instance takes under its lock), never on the
// live core: the static transfer curve from -60 to +20 dB, and the step response, the core's
// output for a test burst: 10 ms of silence, full scale for twice the attack and 10 ms more, then
// half scale for twice the hold and twice the release (each at least 10 ms), 200 ms in all at
// least.
#include <cstdint>

#include "dsp/channelstrip/CChannelCompressor.h"
#include "products/Corvith/dsp/CorvithEngine.h"

// One scope's curve: count points of (x, y), input and output dB for the transfer curve, time in
// ms and output level for the step response. A plain record, so that it can travel between
// threads as it is.
struct ScopeCurve {
  static constexpr int kPoints = 122;
  int32_t count = 0;
  double x[kPoints] = {};
  double y[kPoints] = {};
};

// The target core (made by Init, delay memory not needed) set up from the settings as the engine
// sets up its own, without look-ahead: the curves are the core's alone.
void CopyCompressorSettings(CChannelCompressor& target, const CorvithSettings& source) noexcept;

// count + 1 input levels from -60 dB up in steps of 80 / count dB, the last one (+20 dB) on the
// last point, each with the output level of the core's static curve, without make-up; levels of
// -144 dB or less read -144. scratch is set up for it (any rate).
void ComputeTransferCurve(CChannelCompressor& scratch, const CorvithSettings& settings, int count,
                          ScopeCurve& curve) noexcept;

// The settings the step response runs the core with: threshold -3 dB, hard knee, no make-up, no
// automatic release, the ratio at its limit (a limiter), no look-ahead, no filters. Two settings
// with the same of these give the same response.
CorvithSettings StepResponseSettings(const CorvithSettings& settings) noexcept;

// The step response in parts: Start sets the core up for the test, each Advance runs some frames,
// so a background tick can spread a long test (up to 16 s of audio) over several ticks.
class StepResponseRun {
 public:
  void Start(CChannelCompressor& core, const CorvithSettings& settings, double rate, int count) noexcept;
  // Up to maxFrames frames more into curve (which Start's count sizes); true once the test ran
  // to its end and curve is complete.
  bool Advance(CChannelCompressor& core, int64_t maxFrames, ScopeCurve& curve) noexcept;
  // The test's length in frames and its segments' ends in ms.
  int64_t Frames() const noexcept { return mFrames; }
  double FullScaleEndMs() const noexcept { return mFullEnd; }
  double HoldEndMs() const noexcept { return mHoldEnd; }
  double EndMs() const noexcept { return mEnd; }

  static constexpr double kSilenceMs = 10, kShortestSegmentMs = 10, kShortestTestMs = 200;

 private:
  double mSamplesPerMs = 48;
  double mFullEnd = 0, mHoldEnd = 0, mEnd = 0;
  int64_t mFrames = 0, mFrame = 0, mStep = 1;
  int32_t mCount = 0, mStored = 0;
};

// The whole step response at once (tests and tools): Start, then Advance to the end.
void ComputeStepResponse(CChannelCompressor& scratch, const CorvithSettings& settings, double rate, int count,
                         ScopeCurve& curve) noexcept;
