#pragma once
// The largest peak level over a sliding window, rounded down to 0.1 dB, in constant time per
// sample: each 0.1 dB bin remembers the ring position of the newest value that fell into it
// and is emptied exactly when that value leaves the window.
#include <memory>

class SlidingPeakHistogram {
public:
  static constexpr int kBins = 2900;  // -145 .. +145 dB

  // The window holds int(windowMs * 0.001 * fs) values, at least one. False when the ring cannot
  // be allocated; every push is then ignored.
  bool Init(double windowMs, double sampleRate) noexcept;
  void Clear() noexcept;
  // Frees the buffer; Init may follow.
  void Free() noexcept;
  void Push(double levelDb) noexcept;
  // The lower edge of the highest filled bin; the last result when the window is empty.
  double GetMax() noexcept;

private:
  static int BinOf(double levelDb) noexcept;

  int mBins[kBins] = {};
  std::unique_ptr<double[]> mRing;
  int mLength = 0;
  int mPos = 0;
  bool mFull = false;
  double mLast = 0.0;
};
