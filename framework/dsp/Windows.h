#pragma once
// Analysis windows and the sinc function, made at set-up time.

// Fills values[0..count-1] with the Kaiser-type window of shape beta and returns values. The
// position runs over (i - floor(count/2)) / (count - 1), so the ends are not at the zero of the
// square root and an even window is not symmetric. A non-zero normalise scales it to sum to 1.
double* KaiserWindow(double* values, int count, double beta, int normalise) noexcept;

// sin(x)/x, and 1 near 0.
double Sinc(double x) noexcept;

// New array (release with delete[]) of `count` window values of `type`:
//  1 Blackman, 2..5 Kaiser-type with beta 4, 5, 6, 8, 6 rectangular, 7 Hann, 8 triangular,
//  9 four-term Blackman-Harris, 10 flat top, 11 squared Hann, 12 sinc, 13 seven-term
//  Blackman-Harris, anything else Hamming. A non-zero normalise scales the values to sum to 1.
// A count of 1 gives the single value 1 for every type; null for a count below 1 or when the
// memory cannot be had.
double* MakeWindow(int count, int type, int normalise) noexcept;
