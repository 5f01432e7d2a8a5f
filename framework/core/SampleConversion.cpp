#include "framework/core/SampleConversion.h"

// Four samples a step, which the compiler turns into vector conversions at our optimisation
// level; a loop of single samples it leaves single, having to handle a remainder.
void FloatToDouble(double* __restrict dst, const float* __restrict src, int count) noexcept {
  int i = 0;
  for (; i + 4 <= count; i += 4)
    for (int k = 0; k < 4; ++k) dst[i + k] = src[i + k];
  for (; i < count; ++i) dst[i] = src[i];
}

void DoubleToFloat(float* __restrict dst, const double* __restrict src, int count) noexcept {
  int i = 0;
  for (; i + 4 <= count; i += 4)
    for (int k = 0; k < 4; ++k) dst[i + k] = static_cast<float>(src[i + k]);
  for (; i < count; ++i) dst[i] = static_cast<float>(src[i]);
}
