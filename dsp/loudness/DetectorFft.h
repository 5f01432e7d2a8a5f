#pragma once
// In-place radix-2 decimation-in-frequency FFT of the dialogue detector on separate real and
// imaginary float arrays; no scaling, output in natural order. Sizes 256, 512 and 1024 only.

// Returns 0, or -1 for another size.
int DetectorFft(float* re, float* im, int n) noexcept;
// Builds the twiddle tables; set-up calls it so that the first transform does not.
void DetectorFftPrepare() noexcept;
