#include "framework/graphics/vector/ISwitchControl_SVG1.h"

#include "framework/graphics/core/SkinFrames.h"

ISwitchControl_SVG1::ISwitchControl_SVG1(IFxBase* plug, const IBounds& bounds, int paramIndex, VectorShape* shape)
    : IBitmapControlClickNew_SVG1(plug, bounds, paramIndex, -1, shape) {}

void ISwitchControl_SVG1::HandlePress(int, int, const IMouseKeys&) {
  value = StepSwitchValue(shape ? shape->stateCount : 0, value);
  RefreshValue(true);
}
