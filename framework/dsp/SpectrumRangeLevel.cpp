/*
 * Averages the bins between the neighbours where display points lie far apart, and works from two
 * adjacent bins where they lie close.
 */
#include "framework/dsp/SpectrumRangeLevel.h"

#include <algorithm>

double SpectrumRangeLevel(const double* levels, double f1, double f, double f2, int first, int last,
                          double u) noexcept {
  const int i = int(f1 * u);
  const int i1 = std::clamp(i, first, last);
  int i2 = int(f2 * u);
  i2 = i2 >= first ? std::min(i2, last) : first;
  // Bins 4 to 6 are averaged; 4 to 5 are not.
  if (i2 - i1 > 1) {
    double sum = 0;
    for (int k = i1; k <= i2; ++k) sum += levels[k];
    return sum / (i2 - i1 + 1);
  }
  // The line below reads levels[j + 1], which must not pass last.
  if (i >= last) return levels[last];
  const int j = std::max(i, first);
  const double x0 = j / u;
  return levels[j] + (levels[j + 1] - levels[j]) * (f - x0) * u;
}
