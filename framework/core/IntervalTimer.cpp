/*
 * Compares the steady clock with a stored start, which moves to now only when Elapsed returns
 * true.
 */
#include "framework/core/IntervalTimer.h"

#include <chrono>

int64_t IntervalTimer::NowMs() noexcept {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

IntervalTimer::IntervalTimer() noexcept : mStart(NowMs()) {}

bool IntervalTimer::Elapsed(double seconds) noexcept {
  const int64_t now = NowMs();
  // For 0.5 seconds, 500 ms is still false and 501 true.
  if (!(static_cast<double>(now - mStart) > seconds * 1000.0)) return false;
  mStart = now;
  return true;
}
