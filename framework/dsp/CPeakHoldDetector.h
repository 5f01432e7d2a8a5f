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
  // Process for a detector without hold (holdLength 0), from a cleared one or one that has risen
  // since: the same envelope and maximum without a branch the signal steers, for signals whose
  // rises and falls come at random (noise, a limiter's gains). The state and counter stay.
  double ProcessWithoutHold(double x) noexcept {
    double v = std::fabs(x);
    if (inverted == 1) v = 1 - (v < 1 ? v : 1);
    maximum = v > maximum ? v : maximum;
    envelope = (envelope - v) * (v > envelope ? attack : release) + v;
    return Output();
  }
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
  maximum = v > maximum ? v : maximum;
  // A rise moves the envelope with the attack and restarts the hold; a fall counts the hold down
  // and, once it is over, moves it with the release. Selects rather than branches: rises and
  // falls come at random in noise and in a limiter's gains.
  const bool rise = v > envelope;
  const bool holding = state == kHolding;
  const int32_t counted = holdCounter + 1;
  holdCounter = rise ? 0 : holding ? counted : holdCounter;
  state = rise ? int32_t(kHolding) : holding && counted > holdLength ? int32_t(kReleasing) : state;
  const bool moves = rise || state == kReleasing;
  const double moved = (envelope - v) * (rise ? attack : release) + v;
  envelope = moves ? moved : envelope;
  return Output();
}
