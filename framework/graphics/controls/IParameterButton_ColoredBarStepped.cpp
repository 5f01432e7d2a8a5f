/*
 * Turns wheel notches into snapped steps of the plain value and leaves pressing, dragging and
 * painting to the base class. The result goes into value and is passed on by RefreshValue.
 */
#include "framework/graphics/controls/IParameterButton_ColoredBarStepped.h"

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/ValueGestures.h"

IParameterButton_ColoredBarStepped::IParameterButton_ColoredBarStepped(
    IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& background, const IFontStyle& style,
    const IArgbColour& barColour, bool showBar, bool compact, bool ratioText, bool horizontal, double gearing,
    int32_t stepCount, double normalStep, double shiftStep, double controlStep)
    : IParameterButton_ColoredBar(plug, x, y, paramIndex, background, style, barColour, showBar, compact, ratioText,
                                  horizontal, gearing),
      stepCount(stepCount),
      normalStep(normalStep),
      shiftStep(shiftStep),
      controlStep(controlStep) {}

void IParameterButton_ColoredBarStepped::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  WithEditorMouseDown(plug, [&] {
    const IParamValue* param = Parameter();
    // Leaves only the lambda: without a parameter there are no plain units to step in, so value
    // stays and nothing is sent.
    if (!param) return;
    // With a step of 5 and a plain value of 12, one notch up snaps to 10 and ends at 15.
    value = SnappedStepValue(*param, value, ChooseStep(keys, normalStep, shiftStep, controlStep), delta);
    RefreshValue(true);
  });
}
