#pragma once
// Measurement helpers for the DSP tests: impulse responses and their gain at any frequency by a
// direct DFT sum, so that no transform of the library under test is involved.
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace probe {

template <class Step>
std::vector<double> ImpulseResponse(Step&& step, int length) {
  std::vector<double> h(length);
  for (int n = 0; n < length; ++n) h[n] = step(n == 0 ? 1.0 : 0.0);
  return h;
}

inline std::complex<double> Dft(const std::vector<double>& x, double f, double fs) {
  // The phasor advances by rotation, re-anchored every 256 samples to keep the rounding down.
  const double w = 2 * std::numbers::pi * f / fs;
  const std::complex<double> step = std::polar(1.0, -w);
  std::complex<double> sum = 0, phasor = 1;
  for (size_t n = 0; n < x.size(); ++n) {
    if (n % 256 == 0) phasor = std::polar(1.0, -w * double(n));
    sum += x[n] * phasor;
    phasor *= step;
  }
  return sum;
}

inline double GainDb(const std::vector<double>& h, double f, double fs) {
  return 20 * std::log10(std::abs(Dft(h, f, fs)));
}

inline double ToDb(double linear) { return 20 * std::log10(linear); }

}  // namespace probe
