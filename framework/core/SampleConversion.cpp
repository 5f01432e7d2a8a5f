#include "framework/core/SampleConversion.h"

void FloatToDouble(double* dst, const float* src, int count) noexcept {
  for (int i = 0; i < count; ++i) dst[i] = src[i];
}

void DoubleToFloat(float* dst, const double* src, int count) noexcept {
  for (int i = 0; i < count; ++i) dst[i] = static_cast<float>(src[i]);
}
