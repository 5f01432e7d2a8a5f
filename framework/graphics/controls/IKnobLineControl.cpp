/*
 * Draws a knob as a single line whose angle follows the value; the base class handles drag and
 * wheel.
 */
#include "framework/graphics/controls/IKnobLineControl.h"

#include <cmath>

#include "framework/graphics/core/IGraphics.h"

IKnobLineControl::IKnobLineControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const IArgbColour& colour,
                                   double innerRadius, double outerRadius, double minAngle, double maxAngle,
                                   int32_t direction, double gearing)
    : IKnobControl(plug, bounds, paramIndex, direction, gearing),
      colour(colour),
      minAngle(static_cast<float>(minAngle)),
      maxAngle(static_cast<float>(maxAngle)),
      innerRadius(static_cast<float>(innerRadius)),
      outerRadius(static_cast<float>(outerRadius == 0.0 ? (bounds.right - bounds.left) * 0.5 : outerRadius)) {
  // The base constructor has already set blend mode 0, so the mode is replaced here in the body.
  blend = IBlendSpec(1, 1.0f);
}

bool IKnobLineControl::Paint(IGraphics* graphics) {
  // With the default angles, value 0.5 gives 0, which is upright.
  const double angle = minAngle + (maxAngle - minAngle) * value;
  const float s = static_cast<float>(std::sin(angle)), c = static_cast<float>(std::cos(angle));
  const float cx = (drawBounds.left + drawBounds.right) * 0.5f, cy = (drawBounds.top + drawBounds.bottom) * 0.5f;
  // Screen y grows downward, so the cosine is subtracted: at angle 0 the line runs straight up
  // from the centre, from the inner to the outer radius.
  graphics->PaintLine(colour, cx + innerRadius * s, cy - innerRadius * c, cx + outerRadius * s, cy - outerRadius * c,
                      &blend, true);
  return true;
}
