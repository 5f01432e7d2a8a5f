/*
 * Looks up preferred frequencies in one decade of 80 values scaled by powers of ten. The display
 * list first asks the lookup for a count and a starting offset, through the negative indices, and
 * then for each entry in turn.
 */
#include "framework/dsp/R80BandFrequency.h"

namespace {

constexpr double kR80[80] = {
    1.00, 1.03, 1.06, 1.09, 1.12, 1.15, 1.18, 1.22, 1.25, 1.28, 1.32, 1.36, 1.40, 1.45, 1.50, 1.55,
    1.60, 1.65, 1.70, 1.75, 1.80, 1.85, 1.90, 1.95, 2.00, 2.06, 2.12, 2.18, 2.24, 2.30, 2.36, 2.43,
    2.50, 2.58, 2.65, 2.72, 2.80, 2.90, 3.00, 3.07, 3.15, 3.25, 3.35, 3.45, 3.55, 3.65, 3.75, 3.87,
    4.00, 4.12, 4.25, 4.37, 4.50, 4.62, 4.75, 4.87, 5.00, 5.15, 5.30, 5.45, 5.60, 5.80, 6.00, 6.15,
    6.30, 6.50, 6.70, 6.90, 7.10, 7.30, 7.50, 7.75, 8.00, 8.25, 8.50, 8.75, 9.00, 9.25, 9.50, 9.75,
};

constexpr double kDecades[5] = {1, 10, 100, 1000, 10000};
constexpr double kLowestBand = 10.0;
constexpr double kHighestBand = 22050.0;

// Entry 85 is kR80[5] * 10 = 11.5.
double Entry(int32_t k) { return kR80[k % 80] * kDecades[k / 80]; }

int32_t Step(int32_t selector) {
  switch (selector) {
    case 0: return 8;
    case 1: return 4;
    case 2: return 2;
    default: return 1;
  }
}

}  // namespace

double R80BandFrequency(int32_t index, int32_t offset, int32_t stepSelector, double low, double high) noexcept {
  const int32_t step = Step(stepSelector);
  if (index == -1) {
    int32_t n = 0;
    for (int32_t k = 0; k < kR80TableSize; k += step)
      if (Entry(k) >= low && Entry(k) <= high) ++n;
    return n;
  }
  // Because the table ascends, this count is also the index of the first entry not below low.
  if (index == -2) {
    int32_t n = 0;
    for (int32_t k = 0; k < kR80TableSize; ++k)
      if (Entry(k) < low) ++n;
    return n;
  }
  // The product is formed in 64 bits so that a large index fails the range test instead of
  // overflowing.
  const int64_t k = int64_t(step) * index + offset;
  return k >= 0 && k < kR80TableSize ? Entry(int32_t(k)) : 0.0;
}

int32_t PreferredBandFrequencies(int32_t stepSelector, double* out) noexcept {
  const int32_t count = int32_t(R80BandFrequency(-1, 0, stepSelector, kLowestBand, kHighestBand));
  if (!out) return count;
  // The offset is 80, a multiple of every step, so the entries read are the same ones that were
  // counted.
  const int32_t offset = int32_t(R80BandFrequency(-2, 0, stepSelector, kLowestBand, kHighestBand));
  for (int32_t i = 0; i < count; ++i) out[i] = R80BandFrequency(i, offset, stepSelector, kLowestBand, kHighestBand);
  out[count - 1] = kHighestBand;
  return count;
}
