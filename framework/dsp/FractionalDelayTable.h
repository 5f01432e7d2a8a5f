#pragma once
// The process-wide coefficient table of the fractional resampler, built once at module start and
// read-only afterwards: row r (0 .. 2833) holds, for each of 30 taps, the triple (c0, c1, c2) of a
// quadratic in the phase fraction f, so that c0 + c1 f + c2 f^2 is the tap of a Kaiser-windowed
// fractional-delay sinc at delay 1 - (r + f) / 2833. Rows 2834 .. 2840 only feed the fit.
#include <cstdint>

inline constexpr int kFractionalDelayRows = 2841;
inline constexpr int kFractionalDelayPhases = 2833;
inline constexpr int kFractionalDelayTaps = 30;
inline constexpr int kFractionalDelayRowLength = 3 * kFractionalDelayTaps;

// Fills table (kFractionalDelayRows x kFractionalDelayRowLength doubles). windowParams, when
// given, hold a Kaiser beta (clamped to [1, 350]) and an exponent (its absolute value is used);
// without them the built-in window for half length 15 is taken.
void BuildFractionalDelayTable(double* table, const double* windowParams) noexcept;

// The table built at module start.
const double* FractionalDelayTable() noexcept;
