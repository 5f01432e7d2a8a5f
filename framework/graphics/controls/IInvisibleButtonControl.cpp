/*
 * Advances a parameter by one normalised step per press and sends it, drawing nothing.
 */
#include "framework/graphics/controls/IInvisibleButtonControl.h"

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"

IInvisibleButtonControl::IInvisibleButtonControl(IFxBase* plug, const IBounds& bounds, int paramIndex)
    : IControl(plug, bounds, paramIndex, IBlendSpec(0, 1.0f)) {
  const IParamValue* param = (plug && paramIndex >= 0) ? plug->ParameterAt(paramIndex) : nullptr;
  // A range of 0 to 4 gives 0.25, so five presses come back to the start; without a usable range
  // the step of 1 alternates 0 and 1.
  if (param && param->maximum > param->minimum) step = 1.0 / (param->maximum - param->minimum);
}

void IInvisibleButtonControl::HandlePress(int, int, const IMouseKeys&) {
  value += step;
  // Past the last value (with room for rounding) it wraps to the first.
  if (value > 1.1) value = 0.0;
  RefreshValue(true);
}

bool IInvisibleButtonControl::Paint(IGraphics*) { return true; }
