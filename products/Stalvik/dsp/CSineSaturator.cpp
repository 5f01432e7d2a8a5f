#include "products/Stalvik/dsp/CSineSaturator.h"

#include <cmath>
#include <numbers>

void CSineSaturator::SetAmount(double percent) noexcept {
  amount = percent;
  c = percent / divisor * std::numbers::pi;
  s = std::sin(c);
  inverseS = s == 0 ? 0 : 1 / s;
}

void CSineSaturator::ShapeBlock(double* x, int frames) const noexcept {
  if (s == 0) return;
  for (int i = 0; i < frames; ++i) x[i] = Shape(x[i]);
}
