#pragma once
// Array operations that build the FIR kernels of the equalisers' linear- and minimum-phase modes
// and resample magnitude curves. They work in place or into a caller's array and allocate one
// temporary array per call (the rotation none), so they belong to set-up, not to the audio path.

// Element i moves to (i + shift) mod n, for any shift, negative ones included.
void RotateArrayCircular(double* a, int n, int shift) noexcept;

// Replaces the kernel by the zero-phase kernel of the same magnitude response, centred at n / 2
// (so symmetric about it): the magnitudes of its transform at the next power of two, turned back
// without their phases. False, the kernel unchanged, for n below 1, above the transform's largest
// size, or when the memory cannot be had.
bool MakeLinearPhaseKernel(double* kernel, int n) noexcept;

// Multiplies the kernel by a window: kind 0 the falling half of a squared Hann window of 2n points
// (for one-sided kernels that start at their peak), 1 a Hann window of n points, 2 that Hann
// window with its halves exchanged (for kernels centred at index 0). Other kinds, or no memory,
// leave the kernel as it is.
void ApplyKernelWindow(double* kernel, int n, int kind) noexcept;
// The same window on each of count kernels of n points, computed once.
void ApplyKernelWindow(double* const* kernels, int count, int n, int kind) noexcept;

// dst[i] := src linearly interpolated at i x / y, times x / y, and 0 from the first position past
// the end of src on. Equal counts copy src exactly, whatever x and y are; a ratio x / y that is
// not a positive finite number gives silence.
void ResampleMagnitudeLinear(const double* src, int srcCount, double x, double* dst, int dstCount, double y) noexcept;
