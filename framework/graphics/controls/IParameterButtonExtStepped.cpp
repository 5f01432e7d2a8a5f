/*
 * Replaces the wheel handling of the plain button by steps on a grid in the parameter's own units,
 * and makes the drag length follow the GUI scale. A wheel turn picks one of three steps by the
 * keys, computes the new value and hands it on through RefreshValue.
 */
#include "framework/graphics/controls/IParameterButtonExtStepped.h"

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/ValueGestures.h"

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
  // Starts from the unscaled length each time, so repeated scale changes do not add up rounding:
  // 100 at a scale of 1.5 gives 150, and back at 1 it is 100 again.
  dragLength = static_cast<int32_t>(unscaledDragLength * newScaleY);
}

void IParameterButtonExtStepped::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  WithEditorMouseDown(plug, [&] {
    const IParamValue* param = Parameter();
    // The test below, written as !(step > 0.0), turns away a NaN step as well; value then stays
    // and nothing is sent.
    const double step = ChooseStep(keys, wheelStep, fineWheelStep, coarseWheelStep);
    // A step of zero has no grid to snap to.
    if (!param || !(step > 0.0)) return;
    // With a step of 1 and a plain value of 3.4, one notch up snaps to 3 and ends at 4.
    value = SnappedStepValue(*param, value, step, delta);
    RefreshValue(true);
  });
}
