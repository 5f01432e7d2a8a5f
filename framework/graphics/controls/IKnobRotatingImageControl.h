#pragma once
// A knob that turns one image about its centre (moved down by the vertical offset) from the
// minimum to the maximum angle, in radians clockwise from upright, with the value.
#include "framework/graphics/controls/IKnobControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IKnobRotatingImageControl : public IKnobControl {
 public:
  IKnobRotatingImageControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image,
                            double minAngle, double maxAngle, int yOffset = 0, int32_t direction = 0,
                            double gearing = 4.0);

  bool Paint(IGraphics* graphics) override;

  ISkinImage image;
  double minAngle;
  double maxAngle;
  int yOffset;
};
