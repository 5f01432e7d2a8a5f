#pragma once
// The time-stamp text the plug-in object traces at construction: local date and time and the
// offset from UTC, "20240131 14:05 +0100".
#include <cstddef>
#include <ctime>

inline constexpr size_t kTimeStampSize = 32;

// Writes the text for `when` into out (kTimeStampSize); false, out untouched, when the time
// cannot be converted.
bool FormatTimeStampText(std::time_t when, char* out) noexcept;
// The text for now, in a buffer of the calling thread that the next call overwrites.
const char* MakeTimeStampText() noexcept;
