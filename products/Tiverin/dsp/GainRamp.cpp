/*
 * Holds the state of a gain moving to its target over a number of samples: Setup sets that length,
 * SetTarget restarts from the current gain, Finish jumps to the end.
 */
#include "products/Tiverin/dsp/GainRamp.h"

#include <algorithm>
#include <cmath>

void GainRamp::Setup(double ms, double rate) noexcept {
  const double samples = std::trunc(rate * ms / 1000);
  const int32_t n = samples >= 1 && samples < 2147483647.0 ? int32_t(samples) : 1;
  timeMs = ms;
  if (n == length) return;
  // Keeps the fraction already done: 50 of 100 samples becomes 100 of 200. The product is 64-bit
  // so that it cannot overflow.
  counter = int32_t(std::min<int64_t>(n, int64_t(counter) * n / length));
  length = n;
  step = 1.0 / n;
}

void GainRamp::SetTarget(double x) noexcept {
  if (x == target) return;
  start = current;
  target = x;
  counter = 0;
}

void GainRamp::Finish() noexcept {
  current = start = target;
  counter = length;
}
