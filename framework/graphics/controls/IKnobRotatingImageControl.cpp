/*
 * Paints a knob by rotating a single image to an angle interpolated from the value; the gestures
 * are those of IKnobControl.
 */
#include "framework/graphics/controls/IKnobRotatingImageControl.h"

#include "framework/graphics/core/IGraphics.h"

IKnobRotatingImageControl::IKnobRotatingImageControl(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                                     const ISkinImage& image, double minAngle, double maxAngle,
                                                     int yOffset, int32_t direction, double gearing)
    : IKnobControl(plug, bounds, paramIndex, direction, gearing),
      image(image),
      minAngle(minAngle),
      maxAngle(maxAngle),
      yOffset(yOffset) {}

bool IKnobRotatingImageControl::Paint(IGraphics* graphics) {
  // The centre is a whole number: edges 10 and 51 give 30.
  const int cx = (drawBounds.left + drawBounds.right) / 2;
  const int cy = (drawBounds.top + drawBounds.bottom) / 2;
  // Linear between the limits: with -2 and 2, a value of 0.75 gives -2 + 4 * 0.75 = 1. A maxAngle
  // below minAngle turns the image the other way.
  graphics->PaintRotatedImage(image, cx, cy, minAngle + (maxAngle - minAngle) * value, yOffset, &blend);
  return true;
}
