#pragma once
// Sliding mean square over a window of N samples, sampled every H samples (the hop), with the
// largest mean since the clear. Before the window is full the missing samples count as zeros.
// Holds no samples (HopWindow), so a new length or hop takes no memory and no time; kMaxHops
// bounds the window at kMaxHops - 1 hops.
#include <algorithm>
#include <cmath>

#include "dsp/loudness/HopWindow.h"
#include "dsp/loudness/LoudnessScale.h"
#include "dsp/loudness/SharedValue.h"

template <int kMaxHops>
class SlidingSumWindowOf {
public:
  // N = int(windowMs * 0.001 * fs), H = int(hopMs * 0.001 * fs), each at least 1; clears. False
  // when N spans more hops than the window keeps (it then stays empty and never hops).
  bool Init(double windowMs, double hopMs, double sampleRate) noexcept {
    const int length = std::max(1, static_cast<int>(windowMs * 0.001 * sampleRate));
    const int hop = std::max(1, static_cast<int>(hopMs * 0.001 * sampleRate));
    const bool ok = mHops.Configure(length, hop);
    Clear();
    return ok;
  }
  // The window by the share of it that consecutive read-outs have in common: they come every
  // (1 - overlap) windowMs, rounded to whole samples, so that a 100 ms hop is 4800 samples at
  // 48 kHz and 4410 at 44.1 kHz whatever the window. N = int(windowMs * fs / 1000); N and H are
  // at least 1. Clears. False for a window, overlap or rate that is not a positive number (an
  // overlap of 1 or more) or a window of more hops than it keeps: the window then stays as it was.
  bool InitOverlap(double windowMs, double overlap, double sampleRate) noexcept {
    const double hopMs = (1.0 - overlap) * windowMs;
    if (!(windowMs > 0.0 && hopMs > 0.0 && sampleRate > 0.0) || !std::isfinite(windowMs * hopMs * sampleRate))
      return false;
    const double n = windowMs * sampleRate / 1000.0, h = std::round(hopMs * sampleRate / 1000.0);
    if (n >= 2147483647.0 || h >= 2147483647.0) return false;
    const int length = std::max(1, static_cast<int>(n)), hop = std::max(1, static_cast<int>(h));
    if (!HopWindow<HopSum, kMaxHops>::Fits(length, hop)) return false;
    mHops.Configure(length, hop);
    Clear();
    return true;
  }
  void Clear() noexcept {
    mHops.Clear();
    mHopFlag = false;
    mFull = false;
    mHasValue = false;
    mMean = 0.0;
    mMaximum = 0.0;
  }
  void Push(double x) noexcept {
    mHopFlag = mHops.Push(x);
    if (!mFull && mHops.Full()) mFull = true;
    if (mHopFlag) PublishMean();
  }
  // Push for each of x[0 .. n), n at most PushesToHop(): only the last can end a hop.
  void PushRun(const double* x, int n) noexcept {
    mHopFlag = mHops.PushRun(x, n);
    if (!mFull && mHops.Full()) mFull = true;
    if (mHopFlag) PublishMean();
  }

  // Internal loudness of the current mean.
  double Loudness() const noexcept { return InternalLoudness(mMean); }
  // Internal loudness of the current and of the largest mean, rounded to 0.1 dB.
  double GetLoudness() const noexcept { return RoundToTenth(Loudness()); }
  double GetMaxLoudness() const noexcept { return RoundToTenth(InternalLoudness(mMaximum)); }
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
  // Pushes until the window is full, 0 once it is.
  int PushesToFull() const noexcept { return mHops.PushesToFull(); }

private:
  void PublishMean() noexcept {
    const double mean = std::max(0.0, mHops.Value()) / mHops.Length();
    mMean = mean;
    if (!mFull || mean > mMaximum) mMaximum = mean;
    mHasValue = true;
  }

  HopWindow<HopSum, kMaxHops> mHops;
  bool mHopFlag = false;
  SharedValue<bool> mFull;
  SharedValue<bool> mHasValue;
  SharedValue<double> mMean;
  SharedValue<double> mMaximum;
};

// Up to a minute in 100 ms hops: the windows of the loudness meter.
using SlidingSumWindow = SlidingSumWindowOf<601>;
