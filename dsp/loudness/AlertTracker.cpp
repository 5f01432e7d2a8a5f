/*
 * Steps the alert from one read-out: a value strictly beyond the threshold can raise it, and the
 * mode decides whether a return lowers it again.
 */
#include "dsp/loudness/AlertTracker.h"

void AlertTracker::Update(double value, double elapsedMs) noexcept {
  const bool beyond = mode != kOff && ((direction == kMinimum && value < threshold) ||
                                       (direction == kMaximum && value > threshold));
  switch (mode) {
    case kOff:
      active = 0;
      return;
    // A return restarts the timing but leaves active set.
    case kLatched:
      if (!beyond) {
        elapsed = 0.0;
        return;
      }
      break;
    case kSelfClearing:
      if (!beyond) {
        elapsed = 0.0;
        active = 0;
        return;
      }
      break;
    default:
      return;
  }
  if (period != 0.0) {
    if (period > elapsed) elapsed += elapsedMs / 1000.0;
    if (!(elapsed > period)) return;
  }
  active = 1;
  ++count;
}
