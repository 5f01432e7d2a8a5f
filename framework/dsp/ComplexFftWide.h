#pragma once
// The complex FFT's combine passes for processors with AVX2 and FMA: two butterflies per
// instruction. Built from a file of its own with those instructions enabled; the transform
// calls them only when the processor has them (x86 builds only).

namespace fftwide {

// Same arguments and results as the plain passes: a block of N = 8 n complex values.
void ForwardPass(double* a, int n, const double* table) noexcept;
void InversePass(double* a, int n, const double* table) noexcept;
void ForwardPassLong(double* a, int n, const double* table) noexcept;
void InversePassLong(double* a, int n, const double* table) noexcept;

}  // namespace fftwide
