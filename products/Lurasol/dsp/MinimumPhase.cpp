#include "products/Lurasol/dsp/MinimumPhase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

#include "products/Lurasol/dsp/NaturalOrderFft.h"

namespace {

double Magnitude(const double* bin) noexcept { return std::sqrt(bin[0] * bin[0] + bin[1] * bin[1]); }

// The family's silence floor, -144 dB.
constexpr double kSmallestMagnitude = 6.309e-8;

// For a real, even log magnitude the forward transform is n times the real cepstrum; keeping
// quefrency 0 and n / 2, doubling 1 .. n / 2 - 1 and clearing the rest leaves the cepstrum of
// the minimum-phase spectrum, which the inverse turns back into its logarithm.
void Fold(double* data, int n, double* work) noexcept {
  ComplexFftForwardInPlace(data, n, work);
  for (int i = 1; i < n / 2; ++i) {
    data[2 * i] *= 2;
    data[2 * i + 1] *= 2;
  }
  std::fill(data + 2 * size_t(n / 2 + 1), data + 2 * size_t(n), 0.0);
  ComplexFftInverseInPlace(data, n, work);
}

}  // namespace

bool FoldCepstrumToMinimumPhase(double* data, int n) noexcept {
  if (!data || !NaturalOrderFftSize(n)) return false;
  const std::unique_ptr<double[]> work(new (std::nothrow) double[2 * size_t(n)]);
  if (!work) return false;
  Fold(data, n, work.get());
  return true;
}

bool MakeMinimumPhaseInPlace(double* data, int n) noexcept {
  if (!data || !NaturalOrderFftSize(n)) return false;
  const std::unique_ptr<double[]> arrays(new (std::nothrow) double[4 * size_t(n)]);
  if (!arrays) return false;
  double* logarithm = arrays.get();
  double* work = logarithm + 2 * size_t(n);
  for (int k = 0; k < n; ++k) {
    logarithm[2 * k] = std::log(std::max(Magnitude(data + 2 * k), kSmallestMagnitude));
    logarithm[2 * k + 1] = 0;
  }
  Fold(logarithm, n, work);
  for (int k = 0; k < n; ++k) {
    const double magnitude = Magnitude(data + 2 * k);
    const double phase = -logarithm[2 * k + 1];
    data[2 * k] = magnitude * std::cos(phase);
    data[2 * k + 1] = magnitude * std::sin(phase);
  }
  return true;
}
