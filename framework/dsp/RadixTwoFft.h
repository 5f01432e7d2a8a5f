#pragma once
// A small complex and real FFT that needs no tables and no set-up: twiddles come from a
// recurrence seeded by two sine evaluations per stage. Both use the positive exponent
// X[k] = sum x[m] e^(+2 pi i m k / count) for sign +1.

// In place on `count` interleaved complex values (count a power of two). Sign +1 is unscaled;
// sign -1 uses the negative exponent and scales by 1/count, so it undoes sign +1.
void RadixTwoComplexFft(double* data, int count, int sign) noexcept;

// In place on n real samples (n a power of two, at least 2) in an array of n + 2 doubles.
// Sign +1 leaves the n/2 + 1 bins interleaved, bin k at data[2k], data[2k + 1], unscaled
// (the imaginary parts of the DC and Nyquist bins are 0). Sign -1 takes those bins back to the
// n samples and zeroes data[n], data[n + 1]. Other signs do nothing.
void RealFftInPlace(double* data, int n, int sign) noexcept;
