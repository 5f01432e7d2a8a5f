/*
 * Moves a parameter along a grid of plain-value steps with the wheel, and keeps the drag length in
 * proportion to the vertical scale. The wheel handler converts the normalised value to plain,
 * steps there and converts back, so the step sizes are in plain units.
 */
#include "framework/graphics/IParameterButtonExtStepped.h"

#include <cmath>

#include "framework/core/IParamValue.h"

IParameterButtonExtStepped::IParameterButtonExtStepped(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                                       const IFontStyle& style, int32_t direction, double gearing,
                                                       int32_t dragLength, double wheelStep, double fineWheelStep,
                                                       double coarseWheelStep)
    : IParameterButtonExt(plug, bounds, paramIndex, style, direction, gearing),
      wheelStep(wheelStep),
      fineWheelStep(fineWheelStep),
      coarseWheelStep(coarseWheelStep),
      dragLength(dragLength),
      unscaledDragLength(dragLength) {}

void IParameterButtonExtStepped::SetScale(double newScaleX, double newScaleY) {
  IParameterButtonExt::SetScale(newScaleX, newScaleY);
  // Taken from the unscaled length each time, so truncation does not build up over repeated
  // rescales.
  dragLength = static_cast<int32_t>(unscaledDragLength * newScaleY);
}

void IParameterButtonExtStepped::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  WithMouseDown([&] {
    const IParamValue* param = Parameter();
    const double step = keys.S ? fineWheelStep : keys.C ? coarseWheelStep : wheelStep;
    // A step of zero has no grid to snap to.
    if (!param || !(step > 0.0)) return;
    const double plain = param->NormalizedToPlain(value);
    // Rounds to the nearest grid point, then moves delta whole steps: step 0.5, plain 1.3 and
    // delta 1 give floor(3.1) = 3, then 4 * 0.5 = 2.0.
    value = param->PlainToNormalized((std::floor(plain / step + 0.5) + delta) * step);
    RefreshValue(true);
  });
}
