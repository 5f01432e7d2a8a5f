#pragma once
// Follows the magnitude of a signal with attack, hold and release, and keeps the running maximum.
// The inverted mode tracks gain factors (0..1) so that the deepest reduction is held.
// A plain record: the owner zeroes it, calls Setup on a rate change and resets the maximum.
#include <cmath>
#include <cstdint>

struct CPeakHoldDetector {
  enum State : int32_t { kHolding = 1, kReleasing = 4 };

  double attack = 0;   // coefficient
  double release = 0;  // coefficient
  int32_t holdLength = 0;
  int32_t holdCounter = 0;
  double envelope = 0;
  double maximum = 0;
  int32_t state = 0;
  int32_t inverted = 0;  // 1: inverted

  // Times in seconds; a coefficient is base^(-1 / (time fs)), so time 0 jumps at once.
  // The envelope, maximum, counter and state stay.
  void Setup(double attackS, double holdS, double releaseS, double fs, double base) noexcept;
  // The envelope, maximum, counter and state as a new detector has them; the set-up stays.
  void Clear() noexcept {
    holdCounter = state = 0;
    envelope = maximum = 0;
  }
  // One sample; returns Output().
  double Process(double x) noexcept;
  // Process for each of x[0 .. n), on a copy held in registers.
  void ProcessBlock(const double* x, int n) noexcept {
    CPeakHoldDetector d = *this;
    for (int i = 0; i < n; ++i) d.Process(x[i]);
    *this = d;
  }
  // What a display shows: the envelope, or in the inverted mode the gain factor it stands for.
  double Output() const noexcept { return inverted == 1 ? 1 - envelope : envelope; }
};

inline double CPeakHoldDetector::Process(double x) noexcept {
  double v = std::fabs(x);
  if (inverted == 1) v = 1 - (v < 1 ? v : 1);
  if (v > maximum) maximum = v;
  if (v > envelope) {
    holdCounter = 0;
    state = kHolding;
    envelope = (envelope - v) * attack + v;
  } else {
    if (state == kHolding && ++holdCounter > holdLength) state = kReleasing;
    if (state == kReleasing) envelope = (envelope - v) * release + v;
  }
  return Output();
}
