/*
 * Turns a percentage into the sine curve's constants, then shapes a block in place with the widest
 * lanes the processor offers.
 */
#include "products/Stalvik/dsp/CSineSaturator.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "framework/core/WideInstructions.h"

void CSineSaturator::SetAmount(double percent) noexcept {
  amount = percent;
  c = percent / divisor * std::numbers::pi;
  s = std::sin(c);
  inverseS = s == 0 ? 0 : 1 / s;
}

void CSineSaturator::ShapeBlock(double* x, int frames) const noexcept {
  if (UseWideInstructions())
    ShapeBlockWide(x, frames);
  else
    ShapeBlockPairs(x, frames);
}

void CSineSaturator::ShapeBlockPairs(double* x, int frames) const noexcept {
  if (s == 0) return;
  typedef double Pair __attribute__((vector_size(16)));
  // With 999 frames the pairs cover 998 and Shape takes the last.
  for (int i = ShapeLanes<Pair>(x, frames); i < frames; ++i) x[i] = Shape(x[i]);
}
