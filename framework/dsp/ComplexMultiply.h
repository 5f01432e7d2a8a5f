#pragma once
// Products of complex spectra, position by position (interleaved real, imaginary doubles).
// n counts complex values and must be even and at least 2; otherwise nothing is done.

// destination = a b
void ComplexMultiply(double* destination, const double* a, const double* b, int n) noexcept;
// destination += a b
void ComplexMultiplyAdd(double* destination, const double* a, const double* b, int n) noexcept;
