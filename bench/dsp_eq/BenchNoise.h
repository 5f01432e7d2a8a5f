#pragma once
// Uniform noise in -0.5..0.5 from a linear congruential generator: the same block every run.
#include <cstddef>
#include <vector>

inline std::vector<double> Noise(size_t n, unsigned seed = 12345) {
  std::vector<double> x(n);
  for (double& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = (seed >> 8) * (1.0 / 16777216.0) - 0.5;
  }
  return x;
}
