/*
 * Moves a setting by a random step within its range, working on its normalised position so that
 * the step scales with the range.
 */
#include "dsp/channelstrip/ComponentTolerance.h"

#include <algorithm>
#include <cmath>

#include "platform/os/Random.h"

double ApplyComponentTolerance(double value, double min, double max, int32_t taper) noexcept {
  const bool logarithmic = taper == 0 || taper == 2 || taper == 3;
  const bool linear = taper == 1 || taper == 4 || taper == 5;
  if (!logarithmic && !linear) return 0;
  if (!(max > min)) return min;  // an empty range has nowhere to scatter
  // Uniform in [-1, 1]; the early returns above consume no draw.
  const double r = platform::Random() / double(platform::CrtRandom::kMax) * 2 - 1;
  double result;
  if (logarithmic && min > 0 && value > 0) {
    const double lo = std::log10(min), span = std::log10(max) - lo;
    // For 1000 in 20..20000 the span is 3 decades, so r = 1 gives 1000 x 10^0.03, about 1072.
    const double p = std::clamp((std::log10(value) - lo) / span + 0.01 * r, 0.0, 1.0);
    result = std::pow(10.0, p * span + lo);
  } else {
    const double p = std::clamp((value - min) / (max - min) + 0.01 * r, 0.0, 1.0);
    result = p * (max - min) + min;
  }
  return std::clamp(result, std::min(min, max), std::max(min, max));
}
