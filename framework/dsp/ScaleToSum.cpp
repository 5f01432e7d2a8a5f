/*
 * Sums the strided values, then multiplies each by target / sum: 1 and 3 with target 1 become 0.25
 * and 0.75.
 */
#include "framework/dsp/ScaleToSum.h"

void ScaleToSum(double* values, int count, double target, int stride) noexcept {
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += values[i * stride];
  if (sum == 0) return;
  const double factor = target / sum;
  for (int i = 0; i < count; ++i) values[i * stride] *= factor;
}
