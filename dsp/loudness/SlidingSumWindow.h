#pragma once
// Sliding mean square over a window of N samples, sampled every H samples (the hop).
// Before the window is full the missing samples count as zeros. Holds no samples (HopWindow), so
// a new length or hop takes no memory and no time.
#include "dsp/loudness/HopWindow.h"
#include "dsp/loudness/SharedValue.h"

class SlidingSumWindow {
public:
  // N = int(windowMs * 0.001 * fs), H = int(hopMs * 0.001 * fs), each at least 1; clears. False
  // when N spans more hops than the window keeps (it then stays empty and never hops).
  bool Init(double windowMs, double hopMs, double sampleRate) noexcept;
  void Clear() noexcept;
  void Push(double x) noexcept {
    mHopFlag = mHops.Push(x);
    if (!mFull && mHops.Full()) mFull = true;
    if (mHopFlag) PublishMean();
  }

  // Internal loudness of the current mean.
  double GetLoudness() const noexcept;
  double Mean() const noexcept { return mMean; }
  double MaximumMean() const noexcept { return mMaximum; }
  bool HasValue() const noexcept { return mHasValue; }
  bool Full() const noexcept { return mFull; }
  // True only after the push that completed a hop.
  bool Hopped() const noexcept { return mHopFlag; }
  int Length() const noexcept { return mHops.Length(); }
  int HopLength() const noexcept { return mHops.HopLength(); }
  // Pushes until the next hop, that push included.
  int PushesToHop() const noexcept { return mHops.PushesToHop(); }

private:
  void PublishMean() noexcept;

  HopWindow<HopSum> mHops;
  bool mHopFlag = false;
  SharedValue<bool> mFull;
  SharedValue<bool> mHasValue;
  SharedValue<double> mMean;
  SharedValue<double> mMaximum;
};
