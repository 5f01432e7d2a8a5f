#pragma once
// High-pass or low-pass Butterworth filter of even order 2 to 16 for one channel, from CBiquad
// sections. Sections 2k and 2k + 1 carry the same design: run in series they square the
// Butterworth response, so that a high-pass and a low-pass at one frequency sum flat (a
// Linkwitz-Riley pair of twice the order).
#include <cstdint>

#include "framework/dsp/CBiquad.h"

struct CButterworthFilter {
  enum Kind : int32_t { kHighPass = CBiquad::kHighPass, kLowPass = CBiquad::kLowPass };
  static constexpr int kPairs = 8;

  CBiquad sections[2 * kPairs];
  int32_t pairs = 0;  // pole pairs of the design, 0 before Setup

  // orderIndex 0..7 for order 2 (orderIndex + 1); outside, every pair keeps Q = sqrt(2)/2.
  void Setup(int32_t kind, double f, int32_t orderIndex, double fs) noexcept;
  // Back to the constructed state: coefficients, history and design types zero.
  void Clear() noexcept;
  // The Butterworth design of Setup: one section of each pair.
  double ProcessSample(double x) noexcept {
    for (int k = 0; k < pairs; ++k) x = sections[2 * k].ProcessSample(x);
    return x;
  }
  // Both sections of each pair: the squared response.
  double ProcessSquared(double x) noexcept {
    for (int i = 0; i < 2 * pairs; ++i) x = sections[i].ProcessSample(x);
    return x;
  }
};

// Eighteen Butterworth filters in nine high-pass/low-pass pairs (even index the high-pass) at
// f1, f2, f3, f4, f2, f3, f1, f4, f4; the products that split into bands run them.
struct CCrossoverBank {
  static constexpr int kFilters = 18;
  CButterworthFilter filters[kFilters];

  void Setup(double f1, double f2, double f3, double f4, int32_t orderIndex, double fs) noexcept;
  void Clear() noexcept;
};
