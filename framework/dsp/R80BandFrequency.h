#pragma once
// The R80 series of preferred numbers (ISO 3) over five decades: 400 frequencies from 1.0 to
// 97500.0 Hz, ascending, about 24 per octave. The spectrum displays and analysers take their band
// frequencies from every step-th entry of it.
#include <cstdint>

inline constexpr int32_t kR80TableSize = 400;

// With step 8, 4, 2 or 1 for stepSelector 0, 1, 2 or anything else: index -1 gives how many of
// the entries 0, step, 2 step, ... lie in [low, high]; index -2 how many of all 400 lie below low;
// any other index entry offset + index step (0 outside the table).
double R80BandFrequency(int32_t index, int32_t offset, int32_t stepSelector, double low, double high) noexcept;

// The display frequencies of a step selector: the stepped entries from 10 Hz to 22050 Hz, the
// last one replaced by 22050 Hz (34, 67, 134 or 268 of them). Writes them to out unless it is
// null and returns their count.
int32_t PreferredBandFrequencies(int32_t stepSelector, double* out) noexcept;
