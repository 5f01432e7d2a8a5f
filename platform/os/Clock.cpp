/*
 * Reads two separate system clocks: the monotonic one for measuring intervals, the realtime one
 * for calendar time.
 */
#include "platform/os/Clock.h"

#include <ctime>

namespace platform {

uint64_t MillisecondClock() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
}

LocalTime GetLocalTime() noexcept {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  localtime_r(&now.tv_sec, &parts);
  // tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 0 become 2026 and 1.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec,  int(now.tv_nsec / 1000000)};
}

}  // namespace platform
