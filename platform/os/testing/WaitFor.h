#pragma once
// What a test waits for that another thread, process or server brings about: the condition is
// looked at until it holds or the bound passes. The default bound is far beyond what any case
// needs on a loaded machine under a sanitizer, so only a fault ever reaches it; a passing test
// never waits longer than its condition takes.
#include <cstdint>
#include <functional>

#include "platform/os/Clock.h"
#include "platform/os/Thread.h"

namespace platform {

inline constexpr unsigned kTestWaitMs = 60000;

// True once condition() holds, false when it still does not after timeoutMs. A condition that
// has to turn something first (a host's loop, the program's message poll) does so itself.
inline bool WaitFor(const std::function<bool()>& condition, unsigned timeoutMs = kTestWaitMs) {
  const uint64_t end = MillisecondClock() + timeoutMs;
  while (!condition()) {
    if (MillisecondClock() >= end) return false;
    SleepMs(2);
  }
  return true;
}

}  // namespace platform
