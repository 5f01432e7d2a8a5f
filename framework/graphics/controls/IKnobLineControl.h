#pragma once
// A knob drawn as one antialiased line from the inner to the outer radius about the centre of
// its bounds, at an angle from the minimum to the maximum (radians clockwise from upright) with
// the value, opaque (blend mode 1) at the blend's weight.
#include <numbers>

#include "framework/graphics/controls/IKnobControl.h"
#include "framework/graphics/core/IArgbColour.h"

class IKnobLineControl : public IKnobControl {
 public:
  // An outer radius of 0 reaches the middle of the bounds' width.
  IKnobLineControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const IArgbColour& colour,
                   double innerRadius = 0.0, double outerRadius = 0.0, double minAngle = -0.75 * std::numbers::pi,
                   double maxAngle = 0.75 * std::numbers::pi, int32_t direction = 0, double gearing = 4.0);

  bool Paint(IGraphics* graphics) override;

  IArgbColour colour;
  float minAngle;
  float maxAngle;
  float innerRadius;
  float outerRadius;
};
