#include "products/Stalvik/dsp/CSineSaturator.h"

#include <cmath>
#include <numbers>

void CSineSaturator::SetAmount(double percent) noexcept {
  amount = percent;
  c = percent / divisor * std::numbers::pi;
  s = std::sin(c);
}

double CSineSaturator::Shape(double x) const noexcept {
  if (s == 0) return x;
  const double held = x < -1 ? -1 : x > 1 ? 1 : x;
  const double y = std::sin(c * held) / s;
  return y < -1 ? -1 : y > 1 ? 1 : y;
}
