#pragma once
// Conversion between the hosts' 32-bit sample arrays and the framework's 64-bit ones. The two
// arrays never overlap, which lets the compiler convert several samples at a time.
void FloatToDouble(double* __restrict dst, const float* __restrict src, int count) noexcept;
// A finite sample beyond the 32-bit range (a large input with gain on it) becomes that range's
// end, not an infinity: a finite input gives a finite output in both precisions.
void DoubleToFloat(float* __restrict dst, const double* __restrict src, int count) noexcept;
// FloatToDouble and a finite copy in the same pass: every NaN and infinity becomes 0 and every
// other sample goes through an addition of 0, as CopyFiniteSamples makes them. True when it
// replaced any.
bool FloatToFiniteDouble(double* __restrict dst, const float* __restrict src, int count) noexcept;
