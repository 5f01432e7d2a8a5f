/*
 * Turns linear levels and gain factors into decibels for the editor's bars and read-outs. The
 * functions keep no state, and the tiny-level test keeps zero away from the logarithm.
 */
#include "products/Kestrow/KestrowMeters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double kTinyLevel = 6.309e-8;  // -144 dB
}

namespace kestrow {

double LevelBarValue(double level) noexcept {
  // A level of 1.0 is 0 dB, and 60 / 72 puts the bar at about 0.83.
  const double db = level <= kTinyLevel ? -60.0 : std::clamp(20.0 * std::log10(level), -60.0, 12.0);
  return (db + 60.0) / 72.0;
}

double ReductionBarValue(double factor) noexcept {
  const double db = factor <= kTinyLevel ? -60.0 : std::clamp(20.0 * std::log10(factor), -60.0, 0.0);
  // Inverted so that the bar grows with the reduction: a factor of 0.5 is about -6 dB and gives
  // about 0.1.
  return 1.0 - (db + 60.0) / 60.0;
}

double RoundedLevelDb(double level) noexcept {
  // Written as a negation so that NaN also ends at -144.
  if (!(level > kTinyLevel)) return -144.0;
  // Rounds to the nearest tenth: 0.5 is -6.0206 dB, floor(-60.206 + 0.5) is -60, the result -6.0.
  return std::floor(10.0 * 20.0 * std::log10(level) + 0.5) / 10.0;
}

void FormatMaximum(char* text, size_t size, double db, bool level) noexcept {
  if (level && db <= -144.0)
    std::snprintf(text, size, "-inf");
  else
    std::snprintf(text, size, "%.1lf", db);
}

void FormatLoudness(char* text, size_t size, double value) noexcept {
  if (value > -144.0)
    std::snprintf(text, size, "%.1lf", value);
  else
    std::snprintf(text, size, "---");
}

}  // namespace kestrow
