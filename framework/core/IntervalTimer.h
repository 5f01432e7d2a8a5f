#pragma once
// Tells a periodic job when its interval has passed, in milliseconds of the monotonic clock
// (processor time would stand still while the process waits).
#include <cstdint>

class IntervalTimer {
 public:
  IntervalTimer() noexcept;
  // True, and the interval starts again, once more than seconds have passed since the start.
  bool Elapsed(double seconds) noexcept;

 private:
  static int64_t NowMs() noexcept;
  int64_t mStart;
};
