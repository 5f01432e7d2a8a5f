#pragma once
// Reference transforms by the defining sums (in long double), direct convolution and random test
// signals.
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

namespace dftref {

using Complex = std::complex<double>;

// X[k] = sum x[m] e^(sign 2 pi i m k / N), unscaled.
inline std::vector<Complex> Dft(const std::vector<Complex>& x, int sign) {
  using LComplex = std::complex<long double>;
  const size_t n = x.size();
  std::vector<LComplex> roots(n);
  for (size_t j = 0; j < n; ++j) {
    const long double angle = sign * 2.0L * std::numbers::pi_v<long double> * static_cast<long double>(j) / n;
    roots[j] = LComplex(cosl(angle), sinl(angle));
  }
  std::vector<Complex> out(n);
  for (size_t k = 0; k < n; ++k) {
    LComplex sum = 0;
    // The root index m k mod n, stepped by k.
    for (size_t m = 0, r = 0; m < n; ++m, r = r + k >= n ? r + k - n : r + k)
      sum += LComplex(x[m].real(), x[m].imag()) * roots[r];
    out[k] = Complex(static_cast<double>(sum.real()), static_cast<double>(sum.imag()));
  }
  return out;
}

// The powers of two from `from` to `to`: the transform sizes a test walks through.
inline std::vector<int> PowersOfTwo(int from, int to) {
  std::vector<int> sizes;
  for (int n = from; n <= to; n *= 2) sizes.push_back(n);
  return sizes;
}

inline std::vector<double> RandomSignal(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> x(n);
  for (auto& v : x) v = dist(rng);
  return x;
}

// Direct convolution y[t] = sum h[k] x[t - k], over the length of x.
inline std::vector<double> Convolve(const std::vector<double>& x, const std::vector<double>& h) {
  std::vector<double> y(x.size(), 0.0);
  // Plain pointers: the checked builds would otherwise spend most of a convolver test here.
  const double* hp = h.data();
  for (size_t t = 0; t < x.size(); ++t) {
    const double* xt = x.data() + t;
    const size_t taps = std::min(h.size(), t + 1);
    double sum = 0;
    for (size_t k = 0; k < taps; ++k) sum += hp[k] * xt[-static_cast<std::ptrdiff_t>(k)];
    y[t] = sum;
  }
  return y;
}

}  // namespace dftref
