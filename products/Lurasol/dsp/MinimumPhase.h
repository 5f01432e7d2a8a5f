#pragma once
// Minimum-phase spectra by the folded cepstrum, on n interleaved (real, imaginary) doubles in
// natural order (NaturalOrderFft.h), n a power of two from 2 to kFftMaxSize. Each call allocates
// its work arrays: for kernel design, not for audio blocks. False, with the data untouched, for
// another n, null data or when memory is short.

// Replaces a log-magnitude spectrum (ln |H[k]| in the real parts, imaginary parts 0) by the
// complex logarithm of the minimum-phase spectrum of that magnitude: the real parts stay
// ln |H[k]|, the imaginary parts become its phase theta[k] in the e^(-2 pi i k m / n) convention.
bool FoldCepstrumToMinimumPhase(double* data, int n) noexcept;

// Gives every bin of a spectrum the phase -theta[k] of FoldCepstrumToMinimumPhase of its log
// magnitude, keeping its magnitude, so that ComplexFftInverseInPlace then makes the causal,
// minimum-phase kernel of that magnitude response (real when the magnitude is even). Magnitudes
// below -144 dB count as -144 dB for the phase: a zero would make it undefined.
bool MakeMinimumPhaseInPlace(double* data, int n) noexcept;
