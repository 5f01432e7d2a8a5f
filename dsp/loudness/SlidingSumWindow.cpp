#include "dsp/loudness/SlidingSumWindow.h"

#include <algorithm>
#include <new>

#include "dsp/loudness/LoudnessScale.h"

bool SlidingSumWindow::Init(double windowMs, double hopMs, double sampleRate) noexcept {
  const int length = std::max(1, static_cast<int>(windowMs * 0.001 * sampleRate));
  mHopLength = std::max(1, static_cast<int>(hopMs * 0.001 * sampleRate));
  mRing.reset(new (std::nothrow) double[length]);
  mLength = mRing ? length : 0;
  Clear();
  return mRing != nullptr;
}

void SlidingSumWindow::Clear() noexcept {
  if (mRing) std::fill(mRing.get(), mRing.get() + mLength, 0.0);
  mPos = 0;
  mSum = 0.0;
  mHopCounter = 0;
  mHopFlag = false;
  mFull = false;
  mHasValue = false;
  mMean = 0.0;
  mMaximum = 0.0;
}

void SlidingSumWindow::Push(double x) noexcept {
  if (mLength == 0) return;
  mSum += x;
  const double dropped = mRing[mPos];
  mRing[mPos] = x;
  if (++mPos == mLength) {
    mPos = 0;
    mFull = true;
  }
  mHopFlag = ++mHopCounter == mHopLength;
  if (mHopFlag) mHopCounter = 0;
  if (mFull) {
    mSum -= dropped;
    if (mSum < 0.0) mSum = 0.0;
    if (mHopFlag) {
      const double mean = mSum / mLength;
      mMean = mean;
      if (mean > mMaximum) mMaximum = mean;
      mHasValue = true;
    }
  } else if (mHopFlag) {
    const double mean = mSum / mLength;
    mMean = mean;
    mMaximum = mean;
    mHasValue = true;
  }
}

double SlidingSumWindow::GetLoudness() const noexcept { return InternalLoudness(mMean); }

void SlidingSumWindow::Free() noexcept {
  mRing.reset();
  mLength = 0;
  Clear();
}
