#pragma once
// The plain filmstrip knob: one frame of the image at (x, y), the frame following the value, the
// drag and wheel of IKnobControl.
#include <cstdint>

#include "framework/graphics/controls/IKnobControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IKnobMultiControl : public IKnobControl {
 public:
  IKnobMultiControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, int32_t direction = 0,
                    double gearing = 4.0);

  bool Paint(IGraphics* graphics) override;

  ISkinImage image;
};
