#pragma once
// Millisecond clock and local time, in place of GetTickCount and GetLocalTime.
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start; monotonic, never goes back.
uint64_t MillisecondClock() noexcept;

struct LocalTime {
  int year;         // e.g. 2026
  int month;        // 1..12
  int day;          // 1..31
  int weekday;      // 0 = Sunday
  int hour;         // 0..23
  int minute;       // 0..59
  int second;       // 0..59
  int millisecond;  // 0..999
};

LocalTime GetLocalTime() noexcept;

}  // namespace platform
