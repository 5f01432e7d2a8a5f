#pragma once
// The 2833-phase, 30-tap design of the fractional resampler, the chains' last stage unless a
// product chooses another: its table is built once at module start and read-only afterwards
// (the layout of PolyphaseDesign.h: row r at fraction f is the fractional-delay sinc at delay
// 1 - (r + f) / 2833; rows 2834 .. 2840 only feed the fit).
#include <cstdint>

#include "framework/dsp/PolyphaseDesign.h"

inline constexpr int kFractionalDelayPhases = 2833;
inline constexpr int kFractionalDelayRows = PolyphaseTableEntries(kFractionalDelayPhases);
inline constexpr int kFractionalDelayTaps = 30;
inline constexpr int kFractionalDelayRowLength = 3 * kFractionalDelayTaps;

// Fills table (kFractionalDelayRows x kFractionalDelayRowLength doubles). windowParams, when
// given, hold a Kaiser beta (clamped to [1, 350]) and an exponent (its absolute value is used);
// without them the built-in window for half length 15 is taken.
void BuildFractionalDelayTable(double* table, const double* windowParams) noexcept;

// The table built at module start.
const double* FractionalDelayTable() noexcept;

// The design on that table: at most 498 samples buffered, outputs while more than 15 are,
// counted as 15 samples of latency, re-anchored after 1000 outputs.
const PolyphaseDesign& FractionalDelayDesign() noexcept;
