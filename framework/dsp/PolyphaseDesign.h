#pragma once
// The constants and the coefficient table of a polyphase fractional resampler (CFractionalResampler):
// the same stage runs any design. A design and its table are made once per process and are
// read-only afterwards, so every instance of a module shares them.
//
// Table layout: entry j (0 .. phases) holds, for each tap, the triple (c0, c1, c2) of a quadratic
// in the fraction t (0 <= t < 1), so that c0 + c1 t + c2 t^2 is that tap of a Kaiser-windowed
// sinc, scaled to sum to 1, that interpolates the input taps / 2 - 1 + (j + t) / phases samples
// after the first tap's sample. The seven entries after entry phases only feed the fit.
#include <cstdint>

// Outputs line up with the input (the first at the input's first sample plus the initial phase)
// when maxBuffered = 513 - taps / 2 and threshold = latency = taps / 2.
struct PolyphaseDesign {
  int32_t phases = 0;
  int32_t taps = 0;
  const double* table = nullptr;  // PolyphaseTableEntries(phases) x 3 taps doubles
  int32_t maxBuffered = 0;        // input samples the ring holds at most
  int32_t threshold = 0;          // an output is made while more than this many are buffered
  int32_t latency = 0;            // input samples of delay a chain counts for the stage
  int32_t rebaseAfter = 0;        // outputs after which the position is re-anchored
};

constexpr int32_t PolyphaseTableEntries(int32_t phases) noexcept { return phases + 8; }

// Fills table (PolyphaseTableEntries(phases) x 3 taps doubles) for an even tap count.
// windowParams, when given, hold a Kaiser beta (clamped to [1, 350]) and an exponent (its
// absolute value is used); without them the built-in window for half length taps / 2 is taken.
void BuildPolyphaseKernelTable(double* table, int32_t phases, int32_t taps, const double* windowParams) noexcept;
