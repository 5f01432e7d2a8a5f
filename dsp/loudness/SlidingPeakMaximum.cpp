#include "dsp/loudness/SlidingPeakMaximum.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/loudness/LoudnessScale.h"

bool SlidingPeakMaximum::Init(double windowMs, double sampleRate) noexcept {
  const int length = std::max(1, static_cast<int>(windowMs * 0.001 * sampleRate));
  const int runs = length / kChunk + 2;
  mValues.reset(new (std::nothrow) double[length]);
  mRuns.reset(new (std::nothrow) Run[runs]);
  const bool ok = mValues && mRuns;
  mLength = ok ? length : 0;
  mRunCapacity = ok ? runs : 0;
  Clear();
  return ok;
}

void SlidingPeakMaximum::Clear() noexcept {
  mPos = 0;
  mCount = 0;
  mRunMax = 0.0;
  mRunFront = 0;
  mRunSize = 0;
  mLast = 0.0;
}

void SlidingPeakMaximum::CloseRun() noexcept {
  const int64_t index = mCount / kChunk - 1;
  // Earlier runs no larger than this one can never be the maximum again.
  while (mRunSize > 0) {
    int back = mRunFront + mRunSize - 1;
    if (back >= mRunCapacity) back -= mRunCapacity;
    if (mRuns[back].maximum > mRunMax) break;
    --mRunSize;
  }
  // Runs that began before the window's first value are read from the values instead.
  const int64_t first = (mCount - mLength + kChunk - 1) / kChunk;
  while (mRunSize > 0 && mRuns[mRunFront].index < first) {
    if (++mRunFront == mRunCapacity) mRunFront = 0;
    --mRunSize;
  }
  int slot = mRunFront + mRunSize;
  if (slot >= mRunCapacity) slot -= mRunCapacity;
  mRuns[slot] = {mRunMax, index};
  ++mRunSize;
  mRunMax = 0.0;
}

double SlidingPeakMaximum::RawMaximum(int64_t from, int64_t to) const noexcept {
  double m = 0.0;
  // Value number v sits mCount - v places behind the write position.
  for (int64_t v = from; v < to; ++v) {
    int slot = mPos - static_cast<int>(mCount - v);
    if (slot < 0) slot += mLength;
    m = std::max(m, mValues[slot]);
  }
  return m;
}

double SlidingPeakMaximum::GetMax() noexcept {
  if (mCount == 0) return mLast;
  const int64_t start = std::max<int64_t>(0, mCount - mLength);
  const int64_t firstRun = (start + kChunk - 1) / kChunk;  // the first run wholly inside
  const int64_t openRun = mCount / kChunk;                 // the run still being filled
  double m = 0.0;
  if (firstRun >= openRun) {
    m = RawMaximum(start, mCount);
  } else {
    m = std::max(RawMaximum(start, firstRun * kChunk), mRunMax);
    int front = mRunFront, size = mRunSize;
    while (size > 0 && mRuns[front].index < firstRun) {
      if (++front == mRunCapacity) front = 0;
      --size;
    }
    if (size > 0) m = std::max(m, mRuns[front].maximum);
  }
  // The 0.1 dB step below the level, as a histogram of 0.1 dB bins from -145 dB would give it.
  const double level = std::clamp(PeakLevel(m), -144.0, 144.0);
  const int bin = static_cast<int>((level + 145.0) * 10.0);
  mLast = (bin - 1450) / 10.0;
  return mLast;
}

void SlidingPeakMaximum::Free() noexcept {
  mValues.reset();
  mRuns.reset();
  mLength = 0;
  mRunCapacity = 0;
  Clear();
}
