/*
 * Steps the value on each press by passing the shape's state count and the current value to
 * StepSwitchValue, then sends the result; painting is left to the base class.
 */
#include "framework/graphics/vector/ISwitchControl_SVG1.h"

#include "framework/graphics/core/SkinFrames.h"
#include "framework/graphics/vector/VectorControlText.h"

ISwitchControl_SVG1::ISwitchControl_SVG1(IFxBase* plug, const IBounds& bounds, int paramIndex, VectorArt* shape)
    : ISwitchControl_SVG1(plug, VectorControlLayout(bounds), paramIndex, shape) {}

ISwitchControl_SVG1::ISwitchControl_SVG1(IFxBase* plug, const IResizeLayout& layout, int paramIndex, VectorArt* shape)
    : IBitmapControlClickNew_SVG1(plug, layout, paramIndex, -1, shape) {}

void ISwitchControl_SVG1::HandlePress(int, int, const IMouseKeys&) {
  // Without a shape the step is computed for 0 states.
  value = StepSwitchValue(shape ? shape->StateCount() : 0, value);
  RefreshValue(true);
}
