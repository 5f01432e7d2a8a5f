#pragma once
// Holds the deepest value of a gain for the meters: mode 0 the largest value (falling back by the
// hold factor per sample), mode 1 the smallest gain (rising back by it).
#include <cmath>
#include <cstdint>

struct GainReductionHold {
  enum Mode : int32_t { kHoldMaximum = 0, kHoldGain = 1 };

  int32_t mode = kHoldMaximum;
  double extreme = 0;
  double held = 0;
  double holdSeconds = 0.3;
  double factor = 1;         // 10^(1 / (holdSeconds fs))
  double inverseFactor = 1;  // 1 / factor: the maximum falls by a multiply, not a division

  // The hold factor for holdSeconds at the rate fs.
  void SetRate(double fs) noexcept {
    factor = std::pow(10.0, 1 / (holdSeconds * fs));
    inverseFactor = 1 / factor;
  }

  void Update(double v, bool keepMaximum) noexcept {
    if (mode == kHoldMaximum)
      UpdateMaximum(v);
    else
      UpdateGain(v, keepMaximum);
  }
  // Update for an owner that knows the mode.
  void UpdateMaximum(double v) noexcept {
    extreme = v > extreme ? v : extreme;
    held = v > held ? v : held * inverseFactor;
  }
  void UpdateGain(double v, bool keepMaximum) noexcept {
    extreme = keepMaximum ? (v > extreme ? v : extreme) : (v < extreme ? v : extreme);
    held = v < held ? v : held * factor;
  }
};
