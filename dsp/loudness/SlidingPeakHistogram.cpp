/*
 * Push writes levels into a ring and marks each one's 0.1 dB bin with its ring position, and
 * GetMax scans down to the highest marked bin.
 */
#include "dsp/loudness/SlidingPeakHistogram.h"

#include <algorithm>
#include <new>

bool SlidingPeakHistogram::Init(double windowMs, double sampleRate) noexcept {
  const int length = std::max(1, static_cast<int>(windowMs * 0.001 * sampleRate));
  mRing.reset(new (std::nothrow) double[length]);
  mLength = mRing ? length : 0;
  Clear();
  return mRing != nullptr;
}

void SlidingPeakHistogram::Clear() noexcept {
  std::fill(mBins, mBins + kBins, -1);
  if (mRing) std::fill(mRing.get(), mRing.get() + mLength, 0.0);
  mPos = 0;
  mFull = false;
  mLast = 0.0;
}

int SlidingPeakHistogram::BinOf(double levelDb) noexcept {
  const double clamped = std::clamp(levelDb, -144.0, 144.0);
  // The sum is at least 1, so the cast rounds down: -0.05 dB gives 1449.5, bin 1449, read back as
  // -0.1.
  return static_cast<int>((clamped + 145.0) * 10.0);
}

void SlidingPeakHistogram::Push(double levelDb) noexcept {
  mLast = levelDb;
  if (mLength == 0) return;
  if (mFull) {
    // Must precede the store below, which may reuse this bin; a different position there belongs
    // to a newer value and stays.
    int& leaving = mBins[BinOf(mRing[mPos])];
    if (leaving == mPos) leaving = -1;
  }
  mBins[BinOf(levelDb)] = mPos;
  mRing[mPos] = levelDb;
  if (++mPos == mLength) {
    mPos = 0;
    mFull = true;
  }
}

double SlidingPeakHistogram::GetMax() noexcept {
  for (int i = kBins - 1; i >= 0; --i) {
    if (mBins[i] >= 0) {
      mLast = (i - 1450) / 10.0;
      return mLast;
    }
  }
  // With no bin filled, this is 0 after Clear.
  return mLast;
}

void SlidingPeakHistogram::Free() noexcept {
  mRing.reset();
  mLength = 0;
  Clear();
}
