#pragma once
// The time-stamp text the plug-in object traces at construction: local date and time and the
// offset from UTC, "20240131 14:05 +0100".
#include <cstddef>
#include <ctime>

class HeapString;

inline constexpr size_t kTimeStampSize = 32;

// Writes the text for `when` into out (kTimeStampSize); false, out untouched, when the time
// cannot be converted.
bool FormatTimeStampText(std::time_t when, char* out) noexcept;
// The text for now, in a buffer of the calling thread that the next call overwrites.
const char* MakeTimeStampText() noexcept;

// The stamp of a log line from build-style date and time texts ("Dec 19 2026", "07:12:58"):
// "[Dec19 07:12]", the month and day joined, hours and minutes.
void FormatTimestamp(const char* date, const char* time, HeapString* out) noexcept;
// The message, a blank and the stamp, in a text of the calling thread that the next call
// overwrites.
const char* AppendTimestamp(const char* date, const char* time, const char* message) noexcept;
