#include "dsp/loudness/PeakHoldTracker.h"

#include <cmath>

namespace {
// 10^(1 / (seconds fs)); 1 where that has no meaning or does not exist as a number.
double RiseFactor(double seconds, double sampleRate) noexcept {
  const double samples = seconds * sampleRate;
  const double rise = samples > 0 ? std::pow(10.0, 1 / samples) : 1.0;
  return std::isfinite(rise) ? rise : 1.0;
}
}  // namespace

void BallisticsFollower::SetTimes(PeakHoldTracker& t, double time1, double time2, int mode,
                                  double sampleRate) noexcept {
  t.time = time1;
  t.time2 = time2;
  t.rise = RiseFactor(time1, sampleRate);
  t.rise2 = RiseFactor(time2, sampleRate);
  t.decay = 1 / t.rise;
  t.decay2 = 1 / t.rise2;
  t.mode = mode;
  t.Reset();
}
