/*
 * Swaps the continuous drag and wheel of the base knob for stepped ones. Both hand the parameter,
 * the current value and the keys to stepping, store the value it returns and send it with
 * RefreshValue(true). Press, double click and painting stay inherited.
 */
#include "framework/graphics/controls/IKnobMultiControlText_ModStepped.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/controls/ValueGestures.h"

IKnobMultiControlText_ModStepped::IKnobMultiControlText_ModStepped(
    IFxBase* plug, int x, int y, const IBounds& bounds, const IBounds& textBounds, int paramIndex,
    const ISkinImage& image, const IFontStyle& style, int32_t direction, double gearing, int32_t dragLength,
    double normalStep, double shiftStep, double controlStep)
    : IKnobMultiControlText_Mod(plug, x, y, bounds, textBounds, paramIndex, image, style),
      stepping{normalStep, shiftStep, controlStep, dragLength, 0.0} {
  // The base constructor passes direction 0 and gearing 4 to IKnobControl, so the caller's values
  // can only be set once it has run.
  this->direction = direction;
  this->gearing = gearing;
}

void IKnobMultiControlText_ModStepped::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  value = stepping.Drag(plug ? plug->ParameterAt(paramIndex) : nullptr, value, dx, dy, drawBounds, direction, gearing,
                        keys);
  RefreshValue(true);
}

void IKnobMultiControlText_ModStepped::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  // The value is changed and sent inside the callback, so both happen within WithEditorMouseDown.
  WithEditorMouseDown(plug, [&] {
    value = stepping.Wheel(plug ? plug->ParameterAt(paramIndex) : nullptr, value, keys, delta);
    RefreshValue(true);
  });
}
