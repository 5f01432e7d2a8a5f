#pragma once
// The display level of one meter channel: instant rise, a timed release, a held peak and maxima.
#include "dsp/loudness/SharedValue.h"
#include "framework/dsp/CPeakHoldDetector.h"

class ChannelLevelMeter {
public:
  void Setup(double releaseSeconds, double holdSeconds, double sampleRate) noexcept;
  void Clear() noexcept;
  // x is the channel's non-negative peak value for this sample; returns the held value.
  double Process(double x) noexcept;
  // The same for n samples; the read-outs change once, after the last.
  void ProcessRun(const double* x, int n) noexcept;
  void ClearOver() noexcept { mOver = 0.0; }

  double Level() const noexcept { return mLevel; }
  double Held() const noexcept { return mHeld; }
  double MaxLevel() const noexcept { return mMaxLevel; }
  double OverMaximum() const noexcept { return mOver; }

private:
  double mAttack = 0.0;
  double mRelease = 0.0;
  double mY = 0.0;
  CPeakHoldDetector mHold;
  SharedValue<double> mLevel;
  SharedValue<double> mHeld;
  SharedValue<double> mMaxLevel;
  SharedValue<double> mOver;
};
