#pragma once
// Process-wide tables of the split-radix complex FFT: twiddles per combine-pass size and the
// permutation from natural bins to positions in the forward transform's output. Built once, on
// first use, and read-only afterwards; a caller that finds them being built waits until they are
// complete.
#include <cstdint>

// Largest transform size (complex points).
constexpr int kFftMaxSize = 524288;

// Builds every table the first time; later calls return at once.
void FftInitTables() noexcept;

// Position (0 .. size - 1) in the forward output of `size` points at which the standard bin j,
// sum x[k] e^(-2 pi i j k / size), lies; -1 when size is not a power of two from 2 to
// kFftMaxSize or j is outside 0 .. size - 1.
int FftPermutedIndex(int size, int j) noexcept;
// The same for every j at once, for loops over a whole transform: entry j of the returned slice
// is FftPermutedIndex(size, j). Null for sizes below 16 and those FftPermutedIndex refuses.
const int32_t* FftPermutationTable(int size) noexcept;

// Frequency (of the positive-exponent sum) held at `position` of the forward output of `size`.
int FftReverseIndex(int position, int size) noexcept;

// cos(pi/4), the twiddle of both parts at an eighth of the circle.
constexpr double kFftCosQuarterPi = 0.70710678118654752440;

// Combine passes from this size on keep half a table and take the rest from symmetry.
constexpr int kFftLongPassFrom = 1024;

constexpr int FftTwiddleEntries(int size) noexcept { return size < kFftLongPassFrom ? size / 4 - 1 : size / 8 - 1; }

// Offset (in entries) of a size's twiddles in the common array.
constexpr int FftTwiddleOffset(int size) noexcept {
  int offset = 0;
  for (int s = 16; s < size; s *= 2) offset += FftTwiddleEntries(s);
  return offset;
}

extern double gFftTwiddles[2 * FftTwiddleOffset(2 * kFftMaxSize)];

// Twiddles (cos, sin)(2 pi k / size), cosine first, for k = 1 .. FftTwiddleEntries(size), for
// the sizes 16 .. kFftMaxSize; valid once FftInitTables has returned.
inline const double* FftTwiddleTable(int size) noexcept { return gFftTwiddles + 2 * FftTwiddleOffset(size); }
