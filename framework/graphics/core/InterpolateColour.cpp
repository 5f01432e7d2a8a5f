/*
 * Blends two colours channel by channel with one shared weight.
 */
#include "framework/graphics/core/InterpolateColour.h"

#include <algorithm>

IArgbColour InterpolateColour(const IArgbColour& high, const IArgbColour& low, double hi, double lo, double v) noexcept {
  // Testing hi > lo first avoids a zero division; v 2.5 in 0..10 gives 0.25, mixing 200 and 100 to
  // 125.
  const double t = hi > lo ? (std::clamp(v, lo, hi) - lo) / (hi - lo) : 0.0;
  const auto mix = [t](int h, int l) { return int32_t(h * t + l * (1.0 - t)); };
  return {mix(high.A, low.A), mix(high.R, low.R), mix(high.G, low.G), mix(high.B, low.B)};
}
