#pragma once
// Sliding mean square over a window of N samples, sampled every H samples (the hop).
// Before the ring is full the missing samples count as zeros.
#include <memory>

#include "dsp/loudness/SharedValue.h"

class SlidingSumWindow {
public:
  // N = int(windowMs * 0.001 * fs), H = int(hopMs * 0.001 * fs), each at least 1. Allocates and clears;
  // false when the ring cannot be allocated (the window then stays empty and never hops).
  bool Init(double windowMs, double hopMs, double sampleRate) noexcept;
  void Clear() noexcept;
  // Frees the buffer; Init may follow.
  void Free() noexcept;
  void Push(double x) noexcept;

  // Internal loudness of the current mean.
  double GetLoudness() const noexcept;
  double Mean() const noexcept { return mMean; }
  double MaximumMean() const noexcept { return mMaximum; }
  bool HasValue() const noexcept { return mHasValue; }
  bool Full() const noexcept { return mFull; }
  // True only after the push that completed a hop.
  bool Hopped() const noexcept { return mHopFlag; }
  int Length() const noexcept { return mLength; }
  int HopLength() const noexcept { return mHopLength; }
  // Pushes until the next hop, that push included.
  int PushesToHop() const noexcept { return mHopLength - mHopCounter; }

private:
  std::unique_ptr<double[]> mRing;
  int mLength = 0;
  int mPos = 0;
  double mSum = 0.0;
  int mHopLength = 0;
  int mHopCounter = 0;
  bool mHopFlag = false;
  SharedValue<bool> mFull;
  SharedValue<bool> mHasValue;
  SharedValue<double> mMean;
  SharedValue<double> mMaximum;
};
