#pragma once
// Rows of dot products for the resampler's short stages, computed in the time domain: out[r] =
// sum over j < taps of h[j] x[r + j] for r < rows, each a chain of fused multiply-adds from j = 0,
// so that the plain loop and the AVX2 one (taken where the processor has it) give the same bits.
// x must be readable for rows rounded up to 16, plus taps - 1; out must hold rows rounded up to 16.
#include <cstdint>

void ResampleDotRows(const double* h, int32_t taps, const double* x, double* out, int32_t rows) noexcept;

namespace resamplewide {

// The AVX2 rows, sixteen at a time; the arguments as above.
void DotRows(const double* h, int32_t taps, const double* x, double* out, int32_t rows) noexcept;

}  // namespace resamplewide
