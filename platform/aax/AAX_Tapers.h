/*
 * Maps a parameter between the host's 0..1 value and its plain value, either as a switch or along
 * a straight line. The line clamps in both directions, so a value outside the range ends on the
 * nearer end. Clone returns a new object that the caller has to delete.
 */
#pragma once
// The kit's tapers: on/off, and a straight line from minimum to maximum whose plain values are
// rounded to a precision (1 for whole numbers).
#include <algorithm>
#include <cmath>

#include "platform/aax/AAX_ITaperDelegate.h"

namespace platform {

class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<bool> {
 public:
  AAX_CBinaryTaperDelegate* Clone() const override { return new AAX_CBinaryTaperDelegate(*this); }
  bool MaximumValue() const override { return true; }
  bool MinimumValue() const override { return false; }
  bool Constrain(bool value) const override { return value; }
  bool NormalizedToReal(double normalized) const override { return normalized >= 0.5; }
  double RealToNormalized(bool value) const override { return value ? 1.0 : 0.0; }
};

template <typename T, int Precision = 1>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T> {
 public:
  // The ends may come in either order; sorting them keeps std::clamp's rule that low is not above
  // high.
  AAX_CLinearTaperDelegate(T minimum, T maximum) : mMin(std::min(minimum, maximum)), mMax(std::max(minimum, maximum)) {}
  AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
  T MaximumValue() const override { return mMax; }
  T MinimumValue() const override { return mMin; }
  T Constrain(T value) const override { return std::clamp(value, mMin, mMax); }
  // Rounds before clamping, since rounding can step past an end that is off the grid. From 0 to
  // 10, 0.26 gives 2.6 and so 3; with Precision 10 it stays 2.6.
  T NormalizedToReal(double normalized) const override {
    const double real = static_cast<double>(mMin) + normalized * (static_cast<double>(mMax) - static_cast<double>(mMin));
    return Constrain(static_cast<T>(std::round(real * Precision) / Precision));
  }
  double RealToNormalized(T value) const override {
    // A range of one value would divide by zero.
    if (mMax == mMin) return 0.0;
    return (static_cast<double>(Constrain(value)) - static_cast<double>(mMin)) /
           (static_cast<double>(mMax) - static_cast<double>(mMin));
  }

 private:
  T mMin, mMax;
};

}  // namespace platform
