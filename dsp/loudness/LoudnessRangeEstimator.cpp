/*
 * AddBlock stores a mean square that passes the absolute gate twice, in arrival order in mRing and
 * in ascending order in mSorted, then derives the percentiles and their distance from the sorted
 * copy. Both arrays hold the same mCount values and mSum follows their total, so a change to one
 * must reach all three. Init has to succeed before AddBlock has any effect.
 */
#include "dsp/loudness/LoudnessRangeEstimator.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/loudness/LoudnessScale.h"

namespace {
constexpr double kLowPercentile = 10.0;
constexpr double kHighPercentile = 95.0;

// The level the relative gate compares, 20 log10(sqrt(m)).
double GateLevel(double meanSquare) {
  const double a = std::sqrt(meanSquare);
  return a <= kSilentAmplitude ? kFloorDb : 20.0 * std::log10(a);
}
}  // namespace

bool LoudnessRangeEstimator::Init(int values, const Rule& rule) noexcept {
  mRule = rule;
  const int capacity = std::max(1, values);
  mRing.reset(new (std::nothrow) double[capacity]);
  mSorted.reset(new (std::nothrow) double[capacity]);
  // One failed allocation is enough to set the capacity to 0, and AddBlock then returns at once.
  mCapacity = mRing && mSorted ? capacity : 0;
  Clear();
  return mCapacity != 0;
}

void LoudnessRangeEstimator::Clear() noexcept {
  mPos = 0;
  mCount = 0;
  mFull = false;
  mSum = 0.0;
  mHasValues = false;
  mLow = kFloorDb;
  mHigh = kFloorDb;
  mRange = kFloorDb;
}

void LoudnessRangeEstimator::Remove(double v) noexcept {
  double* end = mSorted.get() + mCount;
  double* at = std::lower_bound(mSorted.get(), end, v);
  if (at == end || *at != v) return;
  std::copy(at + 1, end, at);
  --mCount;
}

void LoudnessRangeEstimator::Insert(double v) noexcept {
  double* end = mSorted.get() + mCount;
  double* at = std::upper_bound(mSorted.get(), end, v);
  // Source and target overlap, so the copy runs from the back. It needs a free slot, which
  // AddBlock makes by removing before it inserts.
  std::copy_backward(at, end, end + 1);
  *at = v;
  ++mCount;
}

double LoudnessRangeEstimator::Level(double meanSquare) const noexcept {
  return meanSquare <= kSilentMeanSquare ? kFloorDb : PlainLevel(meanSquare) + mRule.offset;
}

void LoudnessRangeEstimator::AddBlock(double meanSquare) noexcept {
  if (mCapacity == 0) return;
  if (Level(meanSquare) >= mRule.absoluteGate) {
    const double leaving = mFull ? mRing[mPos] : 0.0;
    if (mFull) Remove(leaving);
    // Repeated adding and subtracting leaves rounding residue; the clamp keeps it from turning the
    // sum negative.
    mSum = std::max(0.0, mSum - leaving + meanSquare);
    mRing[mPos++] = meanSquare;
    Insert(meanSquare);
    mHasValues = true;
  }
  const int n = mCount;
  if (n > 0) {
    const double threshold = Level(mSum / n) + mRule.relativeGate;
    const double offset = mRule.offset;
    const double* sorted = mSorted.get();
    const double* first = std::partition_point(
        sorted, sorted + n, [threshold, offset](double v) { return GateLevel(v) + offset < threshold; });
    const int skipped = static_cast<int>(first - sorted);
    const int k = n - skipped;  // at least 1: the largest value is above its mean
    if (k == 0) return;
    // Nearest rank: k = 21 gives floor(2.5) = 2 for the low index and floor(19.5) = 19 for the
    // high one; with k = 1 both are 0 and so is the range.
    double low = Level(first[static_cast<int>(std::floor((k - 1) * kLowPercentile / 100.0 + 0.5))]);
    double high = Level(first[static_cast<int>(std::floor((k - 1) * kHighPercentile / 100.0 + 0.5))]);
    if (mRule.roundPercentiles) {
      low = RoundToTenth(low);
      high = RoundToTenth(high);
    }
    mLow = low;
    mHigh = high;
    mRange = high - low > 0.0 ? high - low : 0.0;
  }
  if (mPos == mCapacity) {
    mPos = 0;
    mFull = true;
  }
}

void LoudnessRangeEstimator::Free() noexcept {
  mRing.reset();
  mSorted.reset();
  mCapacity = 0;
  Clear();
}

double LoudnessRangeEstimator::GetRange() const noexcept { return mHasValues ? RoundToTenth(mRange) : 0.0; }
