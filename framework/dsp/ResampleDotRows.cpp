/*
 * Hands the whole job to the AVX2 rows when UseWideInstructions() reports them usable, else runs
 * one std::fma chain per row.
 */
#include "framework/dsp/ResampleDotRows.h"

#include <cmath>

#include "framework/core/WideInstructions.h"

void ResampleDotRows(const double* h, int32_t taps, const double* x, double* out, int32_t rows) noexcept {
  if (UseWideInstructions()) {
    resamplewide::DotRows(h, taps, x, out, rows);
    return;
  }
  for (int32_t r = 0; r < rows; ++r) {
    double sum = 0;
    for (int32_t j = 0; j < taps; ++j) sum = std::fma(h[j], x[r + j], sum);
    out[r] = sum;
  }
}
