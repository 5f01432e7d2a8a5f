#include "products/Stalvik/dsp/CSineSaturator.h"

#include <cmath>
#include <cstring>
#include <numbers>

void CSineSaturator::SetAmount(double percent) noexcept {
  amount = percent;
  c = percent / divisor * std::numbers::pi;
  s = std::sin(c);
  inverseS = s == 0 ? 0 : 1 / s;
}

namespace {

typedef double Pair __attribute__((vector_size(16)));

// Each lane held to [-1, 1] as Shape holds a number (a NaN stays one).
Pair Held(Pair v) noexcept {
  const Pair low = {-1.0, -1.0}, high = {1.0, 1.0};
  v = v < low ? low : v;
  return v > high ? high : v;
}

}  // namespace

void CSineSaturator::ShapeBlock(double* x, int frames) const noexcept {
  if (s == 0) return;
  int i = 0;
  for (; i + 2 <= frames; i += 2) {
    Pair v;
    std::memcpy(&v, x + i, sizeof v);
    v = Held(QuarterSine(Held(v) * c) * inverseS);
    std::memcpy(x + i, &v, sizeof v);
  }
  for (; i < frames; ++i) x[i] = Shape(x[i]);
}
