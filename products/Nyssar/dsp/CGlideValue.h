#pragma once
// A value that follows its target by a fixed factor per step, so that the distance left shrinks
// tenfold every `seconds` (the coefficient 10^(-1 / (seconds * rate))), and lands exactly on the
// target once within the threshold. Each step says whether the value changed: every step while
// it moves, once more for the step that lands, then none until the target moves away by more
// than the threshold. A plain record: the owner steps it, on one thread.
#include <cmath>

struct CGlideValue {
  double current = 0.0;
  double threshold = 0.0;
  double coefficient = 0.0;
  bool settled = false;  // starts moving, so the first step reports the value

  // The factor for a tenfold fall every `seconds` at `rate`; 0 (a jump) for no time.
  static double Coefficient(double seconds, double rate) noexcept {
    return seconds > 0.0 && rate > 0.0 ? std::pow(10.0, -1.0 / (seconds * rate)) : 0.0;
  }

  void Setup(double start, double newThreshold, double newCoefficient) noexcept {
    current = start;
    threshold = newThreshold;
    coefficient = newCoefficient;
    settled = false;
  }

  // One step towards target; true when the value changed.
  bool Step(double target) noexcept {
    if (std::fabs(current - target) > threshold) {
      current = (current - target) * coefficient + target;
      settled = false;
      return true;
    }
    current = target;
    const bool landed = !settled;
    settled = true;
    return landed;
  }
};
