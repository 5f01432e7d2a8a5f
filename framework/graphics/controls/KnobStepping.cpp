/*
 * Turns drags and wheel notches into values on a grid of plain-unit steps. A drag carries state
 * from call to call in the accumulator, while the wheel has none and leaves its work to
 * SnappedStepValue.
 */
#include "framework/graphics/controls/KnobStepping.h"

#include <algorithm>
#include <cmath>

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/ValueGestures.h"

double KnobStepping::Drag(const IParamValue* param, double value, int dx, int dy, const IBounds& bounds,
                          int32_t direction, double gearing, const IMouseKeys& keys) noexcept {
  const int largest = std::max(bounds.Width(), bounds.Height());
  const int length = dragLength > 0 ? dragLength : largest;
  const double step = ChooseStep(keys, normalStep, shiftStep, controlStep);
  if (!param || length <= 0 || !(step > 0.0)) return value;
  accumulator += (direction != 0 ? dx : -dy) / static_cast<double>(length);
  const double k = keys.S ? shiftGear : keys.C ? controlGear : normalGear;
  // With length 100, gearing 1 and no key, 12 pixels up add 0.12 / 2 = 0.06. On a linear 0..10
  // range with step 1, 0.5 becomes 0.56, plain 5.6, which rounds to 6, so the value jumps to 0.6.
  const double candidate = std::clamp(value + accumulator / (gearing * k), 0.0, 1.0);
  const double target = std::floor(param->NormalizedToPlain(candidate) / step + 0.5) * step;
  const double current = std::floor(param->NormalizedToPlain(value) / step + 0.5) * step;
  // Returning before the reset keeps the movement collected so far for the next call.
  if (target == current) return value;
  accumulator = 0.0;
  return param->PlainToNormalized(target);
}

double KnobStepping::Wheel(const IParamValue* param, double value, const IMouseKeys& keys, int delta) const noexcept {
  if (!param) return value;
  return SnappedStepValue(*param, value, ChooseStep(keys, normalStep, shiftStep, controlStep), delta);
}
