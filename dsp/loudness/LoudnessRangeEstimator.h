#pragma once
// Loudness range (EBU Tech 3342) over the last N short-term mean squares: values below the
// absolute gate (-70 dB) are not stored; of the stored ones, those within the relative gate
// (20 dB) of their mean level count, and the range is the distance from their 10th to their 95th
// percentile.
//
// The stored values are also kept in ascending order, so a new value costs a binary search and
// a move instead of a sort of up to an hour of values at every short-term hop. The gate is a
// level, rising with the value, so the values it passes are the top of that order: what gating
// and then sorting would give.
#include <memory>

#include "dsp/loudness/SharedValue.h"

class LoudnessRangeEstimator {
public:
  // How the levels are read. The level of a mean square m is 10 log10(m) + offset (-144 for
  // silence), on which the absolute gate applies; the relative gate is in dB below the level of
  // the stored values' mean.
  struct Rule {
    double absoluteGate = -70.0;
    double relativeGate = -20.0;
    double offset = 0.0;
    // The two percentiles are rounded to 0.1 dB before their distance is taken.
    bool roundPercentiles = true;
  };

  // False when the buffers cannot be allocated; the estimator then stays empty.
  bool Init(int values) noexcept { return Init(values, Rule{}); }
  bool Init(int values, const Rule& rule) noexcept;
  void Clear() noexcept;
  // Frees the buffers; Init may follow.
  void Free() noexcept;
  void AddBlock(double meanSquare) noexcept;

  double Range() const noexcept { return mRange; }
  // The range rounded to 0.1 dB; 0 before a value has passed the absolute gate.
  double GetRange() const noexcept;
  double Low() const noexcept { return mLow; }
  double High() const noexcept { return mHigh; }
  bool HasValues() const noexcept { return mHasValues; }
  int Capacity() const noexcept { return mCapacity; }

private:
  void Remove(double v) noexcept;
  void Insert(double v) noexcept;

  double Level(double meanSquare) const noexcept;

  Rule mRule;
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
