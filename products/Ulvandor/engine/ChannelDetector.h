#pragma once
// How loud one stereo channel of the automatic mixer is: the optional speech band (300 Hz to
// 3.4 kHz on each side), VU ballistics on the rectified average of both sides, a level envelope
// with the user's attack, hold and release, and a peak hold over it (instant attack, 2 s hold,
// 0.1 s release) for the editor's meters. A plain record: Init allocates nothing.
#include "framework/dsp/CBiquad.h"
#include "framework/dsp/CPeakHoldDetector.h"
#include "framework/dsp/CVuBallistics.h"

namespace ulvandor {

// Every time constant of the mixer: a coefficient base^(-1 / (fs T)) covers 90 % of a step in T.
inline constexpr double kTimeBase = 10.0;

struct ChannelDetector {
  double sampleRate = 0;
  CVuBallistics vu;
  CPeakHoldDetector level;     // the user's times (SetLevelTimes)
  CPeakHoldDetector peakHold;  // of the level, for meters
  CBiquad highPass[2], lowPass[2];

  // All state cleared and the fixed parts designed for fs; the level's times stay the caller's.
  void Init(double fs) noexcept;
  // The level envelope's times in seconds; what it holds stays.
  void SetLevelTimes(double attackS, double holdS, double releaseS) noexcept;
  // One stereo sample; returns the peak hold's value.
  double Process(double left, double right, bool prefilter) noexcept;
  // A NaN or infinity that reached a filter or an envelope would stay there: cleared once a block.
  void ClearNonFiniteState() noexcept;
};

}  // namespace ulvandor
