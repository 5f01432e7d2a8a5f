#pragma once
// The complex FFT pair in natural order, on n interleaved (real, imaginary) doubles in place, n a
// power of two from 2 to kFftMaxSize:
//   forward  X[k] = sum over m of x[m] e^(+2 pi i k m / n), unscaled;
//   inverse  x[m] = (1 / n) sum over k of X[k] e^(-2 pi i k m / n),
// so that the inverse undoes the forward. Both run the library's permuted-order transform on a
// work array of n complex values that each call allocates: for kernel design, not for audio
// blocks. False, with the data untouched, for another n, null data or when memory is short.
#include "framework/dsp/FftTables.h"

bool ComplexFftForwardInPlace(double* data, int n) noexcept;
bool ComplexFftInverseInPlace(double* data, int n) noexcept;

// The same with the caller's work array of n complex values (2 n doubles), for routines that run
// several transforms on one allocation.
void ComplexFftForwardInPlace(double* data, int n, double* work) noexcept;
void ComplexFftInverseInPlace(double* data, int n, double* work) noexcept;

// n is a size the pair transforms.
bool NaturalOrderFftSize(int n) noexcept;
