#include "framework/dsp/FftTables.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/os/Once.h"

namespace {

constexpr int kPermutationSmallest = 16;
constexpr int kLog2Max = 19;
static_assert((1 << kLog2Max) == kFftMaxSize);

int32_t gPermutation[2 * kFftMaxSize - kPermutationSmallest];
platform::OnceInit gTablesOnce;

int Log2(int size) noexcept {
  if (size < 1 || (size & (size - 1)) != 0) return -1;
  return __builtin_ctz(static_cast<unsigned>(size));
}

// Entry j of a size's slice is the position holding frequency (size - j) mod size.
void BuildPermutation(int size) noexcept {
  int32_t* slice = gPermutation + (size - kPermutationSmallest);
  if (size < 4 * kPermutationSmallest) {
    slice[0] = 0;
    for (int i = 1; i < size; ++i) slice[size - FftReverseIndex(i, size)] = i;
    return;
  }
  // From the two sizes below, as the transform splits: the first half of the positions holds
  // twice the half size's frequencies, the third and fourth quarters four times the quarter
  // size's, plus and minus one. One pass instead of a reverse index per position.
  const int half = size / 2, quarter = size / 4, mask = size - 1;
  const int32_t* halves = gPermutation + (half - kPermutationSmallest);
  const int32_t* quarters = gPermutation + (quarter - kPermutationSmallest);
  for (int j = 0; j < half; ++j) slice[2 * j] = halves[j];
  for (int j = 0; j < quarter; ++j) {
    slice[(4 * j - 1) & mask] = half + quarters[j];
    slice[4 * j + 1] = half + quarter + quarters[j];
  }
}

void BuildTables() noexcept {
  for (int size = 16; size <= kFftMaxSize; size *= 2) {
    double* table = gFftTwiddles + 2 * FftTwiddleOffset(size);
    for (int k = 1; k <= FftTwiddleEntries(size); ++k) {
      const double angle = k * 2.0 * std::numbers::pi / size;
      table[2 * (k - 1)] = std::cos(angle);
      table[2 * (k - 1) + 1] = std::sin(angle);
    }
  }
  for (int size = kPermutationSmallest; size <= kFftMaxSize; size *= 2) BuildPermutation(size);
}

}  // namespace

double gFftTwiddles[2 * FftTwiddleOffset(2 * kFftMaxSize)];

void FftInitTables() noexcept { gTablesOnce.Run(BuildTables); }

int FftReverseIndex(int position, int size) noexcept {
  // Unrolls the recursion: each level scales what the inner level yields and adds a constant,
  // and every level's wrap to its own size is implied by the wrap to the outer size.
  const int mask = size - 1;
  int scale = 1;
  int add = 0;
  while (size > 2) {
    const int half = size / 2;
    const int quarter = size / 4;
    if (position < half) {
      scale *= 2;
      size = half;
    } else if (position - half < quarter) {
      add += scale;
      scale *= 4;
      position -= half;
      size = quarter;
    } else {
      add -= scale;
      scale *= 4;
      position -= half + quarter;
      size = quarter;
    }
  }
  return (scale * position + add) & mask;
}

int FftPermutedIndex(int size, int j) noexcept {
  const int l = Log2(size);
  if (l < 1 || l > kLog2Max || j < 0 || j >= size) return -1;
  if (size < kPermutationSmallest) {
    const int f = (size - j) & (size - 1);
    for (int p = 0; p < size; ++p)
      if (FftReverseIndex(p, size) == f) return p;
    return -1;
  }
  return FftPermutationTable(size)[j];
}

const int32_t* FftPermutationTable(int size) noexcept {
  const int l = Log2(size);
  if (l < 0 || l > kLog2Max || size < kPermutationSmallest) return nullptr;
  FftInitTables();
  return gPermutation + (size - kPermutationSmallest);
}

