#include "products/Lurasol/dsp/NaturalOrderFft.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

#include "framework/dsp/ComplexFft.h"

namespace {

// Calls f(k, p) for every natural bin k with p its position in the permuted transform's output.
// Position FftPermutedIndex(n, j) holds the bin j of the negative exponent, which is the bin
// (n - j) mod n of the positive one.
template <class F>
void ForEachBin(int n, F&& f) noexcept {
  const int mask = n - 1;
  if (const int32_t* table = FftPermutationTable(n)) {
    for (int k = 0; k < n; ++k) f(k, table[(n - k) & mask]);
  } else {
    for (int k = 0; k < n; ++k) f(k, FftPermutedIndex(n, (n - k) & mask));
  }
}

std::unique_ptr<double[]> NewWork(int n) noexcept { return std::unique_ptr<double[]>(new (std::nothrow) double[2 * size_t(n)]); }

}  // namespace

bool NaturalOrderFftSize(int n) noexcept { return n >= 2 && n <= kFftMaxSize && (n & (n - 1)) == 0; }

void ComplexFftForwardInPlace(double* data, int n, double* work) noexcept {
  std::copy(data, data + 2 * size_t(n), work);
  FftComplexTransform(work, n, 0);
  ForEachBin(n, [&](int k, int p) {
    data[2 * k] = work[2 * p];
    data[2 * k + 1] = work[2 * p + 1];
  });
}

void ComplexFftInverseInPlace(double* data, int n, double* work) noexcept {
  std::copy(data, data + 2 * size_t(n), work);
  const double scale = 1.0 / n;
  ForEachBin(n, [&](int k, int p) {
    data[2 * p] = work[2 * k] * scale;
    data[2 * p + 1] = work[2 * k + 1] * scale;
  });
  FftComplexTransform(data, n, 1);
}

bool ComplexFftForwardInPlace(double* data, int n) noexcept {
  if (!data || !NaturalOrderFftSize(n)) return false;
  const std::unique_ptr<double[]> work = NewWork(n);
  if (!work) return false;
  ComplexFftForwardInPlace(data, n, work.get());
  return true;
}

bool ComplexFftInverseInPlace(double* data, int n) noexcept {
  if (!data || !NaturalOrderFftSize(n)) return false;
  const std::unique_ptr<double[]> work = NewWork(n);
  if (!work) return false;
  ComplexFftInverseInPlace(data, n, work.get());
  return true;
}
