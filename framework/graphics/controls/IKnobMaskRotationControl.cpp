/*
 * Draws a knob from a fixed base, a turning mask and a turning top image in one graphics call,
 * while the base class changes the value by drag and wheel.
 */
#include "framework/graphics/controls/IKnobMaskRotationControl.h"

#include "framework/graphics/core/IGraphics.h"

IKnobMaskRotationControl::IKnobMaskRotationControl(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                                   const ISkinImage& base, const ISkinImage& mask,
                                                   const ISkinImage& top, double minAngle, double maxAngle,
                                                   int32_t direction, double gearing)
    : IKnobControl(plug, bounds, paramIndex, direction, gearing),
      base(base),
      mask(mask),
      top(top),
      minAngle(minAngle),
      maxAngle(maxAngle) {}

bool IKnobMaskRotationControl::Paint(IGraphics* graphics) {
  // The angle runs linearly with the value: from -150 to 150, value 0.75 gives 75 degrees.
  graphics->PaintRotatedMask(base, mask, top, drawBounds.left, drawBounds.top, minAngle + (maxAngle - minAngle) * value,
                             &blend);
  return true;
}
