/*
 * Wraps the limiter record and carries a side value and pointer through two rings, so that a
 * caller can line them up with the delayed audio. SetSampleRate sizes the rings and sets both
 * delays to 0, so SetDelaySettings has to follow it. ProcessSample writes and reads the rings,
 * then hands the audio to the record.
 */
#include "dsp/channelstrip/CStripLimiter.h"

#include <algorithm>
#include <new>

bool CStripLimiter::SetSampleRate(double fs, int window, int f1, int f2) noexcept {
  bool ok = mRecord.SetSampleRate(fs, window, f1, f2);
  // Room for the longest look-ahead: the window and the largest detector span.
  mRingCapacity = std::max(window, 1) * std::max(f2, 1) + PeakLimiter::kMaxHoldExtra + 1;
  // A smaller capacity reuses the old storage, so a change to it allocates no rings.
  if (!mValueRing || !mPointerRing || mRingCapacity > mRingStorage) {
    mValueRing.reset(new (std::nothrow) double[mRingCapacity]());
    mPointerRing.reset(new (std::nothrow) const void*[mRingCapacity]());
    mRingStorage = mRingCapacity;
  }
  // If either ring is missing both go; capacity 0 then makes ProcessSample hand the side values
  // back undelayed, and the call returns false.
  if (!mValueRing || !mPointerRing) {
    mValueRing.reset();
    mPointerRing.reset();
    mRingCapacity = mRingStorage = 0;
    ok = false;
  }
  mValueDelay = mPointerDelay = 0;
  Clear();
  return ok;
}

void CStripLimiter::Clear() noexcept {
  mRecord.Clear();
  if (mRingCapacity > 0) {
    std::fill(mValueRing.get(), mValueRing.get() + mRingCapacity, 0.0);
    std::fill(mPointerRing.get(), mPointerRing.get() + mRingCapacity, nullptr);
  }
  mRingPosition = 0;
  mDelayedValue = 0;
  mDelayedPointer = nullptr;
}

void CStripLimiter::SetParameters(double gainDb, double ceilingDb, double ceiling2Db, double detector,
                                  double releaseMs, int32_t autoRelease, int32_t flag, int32_t windowKind,
                                  int32_t windowSize, double value, int32_t value2, int32_t factor) noexcept {
  mRecord.SetParameters(gainDb, ceilingDb, ceiling2Db, detector, releaseMs, autoRelease, flag, windowKind, windowSize,
                        value, value2, factor);
}

void CStripLimiter::Reset() noexcept { mRecord.Reset(); }

void CStripLimiter::SetDelaySettings(int valueDelay, int pointerDelay) noexcept {
  // One less than the capacity is the limit: a delay equal to it would land on the slot just
  // written and act as no delay.
  const int longest = std::max(mRingCapacity - 1, 0);
  mValueDelay = std::clamp(valueDelay, 0, longest);
  mPointerDelay = std::clamp(pointerDelay, 0, longest);
}

void CStripLimiter::ProcessSample(double a, double b, double sideValue, const void* sidePointer, double link,
                                  bool midSide, bool clip, bool meters) noexcept {
  if (mRingCapacity > 0) {
    // Written first: a ring of length 0 gives the value back at once.
    const int p = mRingPosition;
    mValueRing[p] = sideValue;
    mPointerRing[p] = sidePointer;
    // Both delays are below the capacity: one wrap at most, no division.
    const int value = p - mValueDelay, pointer = p - mPointerDelay;
    // With capacity 8, position 2 and delay 5 the index is -3, which wraps to slot 5, written five
    // samples earlier.
    mDelayedValue = mValueRing[value < 0 ? value + mRingCapacity : value];
    mDelayedPointer = mPointerRing[pointer < 0 ? pointer + mRingCapacity : pointer];
    mRingPosition = p + 1 == mRingCapacity ? 0 : p + 1;
  } else {
    mDelayedValue = sideValue;
    mDelayedPointer = sidePointer;
  }
  mRecord.ProcessStereoSample(1.0, a, b, link, midSide, clip, meters);
}
