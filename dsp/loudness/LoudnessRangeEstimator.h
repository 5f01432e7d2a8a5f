#pragma once
// Loudness range (EBU Tech 3342) over the last N short-term mean squares: values below -70 dB
// are not stored; of the stored ones, those within 20 dB of their mean level count, and the range
// is the distance from their 10th to their 95th percentile, each rounded to 0.1 dB.
//
// The stored values are also kept in ascending order, so a new value costs a binary search and
// a move instead of a sort of up to an hour of values at every short-term hop.
#include <memory>

#include "dsp/loudness/SharedValue.h"

class LoudnessRangeEstimator {
public:
  // False when the buffers cannot be allocated; the estimator then stays empty.
  bool Init(int values) noexcept;
  void Clear() noexcept;
  // Frees the buffers; Init may follow.
  void Free() noexcept;
  void AddBlock(double meanSquare) noexcept;

  double Range() const noexcept { return mRange; }
  double Low() const noexcept { return mLow; }
  double High() const noexcept { return mHigh; }
  bool HasValues() const noexcept { return mHasValues; }
  int Capacity() const noexcept { return mCapacity; }

private:
  void Remove(double v) noexcept;
  void Insert(double v) noexcept;

  std::unique_ptr<double[]> mRing;
  std::unique_ptr<double[]> mSorted;
  int mCapacity = 0;
  int mPos = 0;
  int mCount = 0;
  bool mFull = false;
  double mSum = 0.0;
  SharedValue<bool> mHasValues;
  SharedValue<double> mLow{-144.0};
  SharedValue<double> mHigh{-144.0};
  SharedValue<double> mRange{-144.0};
};
