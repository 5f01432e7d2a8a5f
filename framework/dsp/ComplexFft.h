#pragma once
// In-place split-radix complex FFT of every power-of-two size from 2 to kFftMaxSize points, on
// interleaved (real, imaginary) doubles, using the process-wide tables of FftTables.h.
//
// The forward transform computes X+[f] = sum x[k] e^(+2 pi i f k / N), unscaled, and leaves it
// in its own scrambled order: position p holds X+[FftReverseIndex(p, N)]. Read through
// FftPermutedIndex that is the standard negative-exponent DFT in natural order. The inverse takes
// that scrambled order back to natural order and is unscaled too: forward then inverse multiplies
// by N. Spectra in scrambled order can be multiplied position by position.
#include "framework/dsp/FftTables.h"

// Transforms `size` complex values in place (inverse non-zero: the inverse). Sizes that are not
// a power of two from 2 to kFftMaxSize leave the data untouched. Builds the tables when needed.
void FftComplexTransform(double* data, int size, int inverse) noexcept;
