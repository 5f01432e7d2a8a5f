#pragma once
// Signals for Stalvik's tests and what is measured of them.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace stalvik_test {

inline std::vector<double> Sine(double frequency, double amplitude, int frames, double rate) {
  std::vector<double> x(static_cast<size_t>(frames));
  for (int n = 0; n < frames; ++n) x[size_t(n)] = amplitude * std::sin(2 * std::numbers::pi * frequency * n / rate);
  return x;
}

// Deterministic noise of peak `level`.
inline std::vector<double> Noise(double level, int frames, uint32_t seed) {
  std::vector<double> x(static_cast<size_t>(frames));
  for (double& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = level * ((seed >> 8) / double(1 << 24) * 2 - 1);
  }
  return x;
}

// The magnitude of one frequency over x[from, from + length), a whole number of its periods.
inline double Magnitude(const std::vector<double>& x, int from, int length, double frequency, double rate) {
  double re = 0, im = 0;
  for (int n = 0; n < length; ++n) {
    const double phase = 2 * std::numbers::pi * frequency * n / rate;
    re += x[size_t(from + n)] * std::cos(phase);
    im += x[size_t(from + n)] * std::sin(phase);
  }
  return 2 * std::hypot(re, im) / length;
}

inline double Rms(const std::vector<double>& x, int from, int length) {
  double sum = 0;
  for (int n = from; n < from + length; ++n) sum += x[size_t(n)] * x[size_t(n)];
  return std::sqrt(sum / length);
}

inline double Db(double x) { return 20 * std::log10(x); }

}  // namespace stalvik_test
