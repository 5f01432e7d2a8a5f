#pragma once
// A knob of three images at the control's top left: the base shows through the mask turned
// with the value from the minimum to the maximum angle (degrees clockwise), and the top image,
// turned alike, lies over it.
#include "framework/graphics/controls/IKnobControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IKnobMaskRotationControl : public IKnobControl {
 public:
  IKnobMaskRotationControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& base,
                           const ISkinImage& mask, const ISkinImage& top, double minAngle, double maxAngle,
                           int32_t direction = 0, double gearing = 4.0);

  bool Paint(IGraphics* graphics) override;

  ISkinImage base;
  ISkinImage mask;
  ISkinImage top;
  double minAngle;
  double maxAngle;
};
