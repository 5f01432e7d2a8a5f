#include "framework/core/SampleConversion.h"

void FloatToDouble(double* __restrict dst, const float* __restrict src, int count) noexcept {
  for (int i = 0; i < count; ++i) dst[i] = src[i];
}

void DoubleToFloat(float* __restrict dst, const double* __restrict src, int count) noexcept {
  for (int i = 0; i < count; ++i) dst[i] = static_cast<float>(src[i]);
}
