#include "framework/core/SampleConversion.h"

#include <cmath>
#include <limits>

// Four samples a step, which the compiler turns into vector conversions at our optimisation
// level; a loop of single samples it leaves single, having to handle a remainder.
void FloatToDouble(double* __restrict dst, const float* __restrict src, int count) noexcept {
  int i = 0;
  for (; i + 4 <= count; i += 4)
    for (int k = 0; k < 4; ++k) dst[i + k] = src[i + k];
  for (; i < count; ++i) dst[i] = src[i];
}

namespace {

// What only the conversion makes infinite becomes the range's end; NaN and the infinities stay.
inline float Narrowed(double x) noexcept {
  const float f = static_cast<float>(x);
  return std::isinf(f) && std::isfinite(x) ? std::copysign(std::numeric_limits<float>::max(), f) : f;
}

}  // namespace

void DoubleToFloat(float* __restrict dst, const double* __restrict src, int count) noexcept {
  int i = 0;
  for (; i + 4 <= count; i += 4)
    for (int k = 0; k < 4; ++k) dst[i + k] = Narrowed(src[i + k]);
  for (; i < count; ++i) dst[i] = Narrowed(src[i]);
}
