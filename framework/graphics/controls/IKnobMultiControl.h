#pragma once
// The filmstrip knob: one frame of its image, the frame following the value (frame 1 at 0, the
// last at 1). The drag and wheel are IKnobControl's: a drag moves the value by the distance over
// the knob's extent along its direction divided by the gearing, up and right raising it; a wheel
// notch by 0.01; Shift or Control make both ten times finer (0.001 a notch), and no modifier
// makes them coarser. Every change is sent to the plug-in.
#include <cstdint>

#include "framework/graphics/controls/IKnobControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IKnobMultiControl : public IKnobControl {
 public:
  // The knob covers one frame of the image at (x, y), in editor units.
  IKnobMultiControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, int32_t direction = 0,
                    double gearing = 4.0);

  // Paints the value's frame into imageBounds.
  bool Paint(IGraphics* graphics) override;

  ISkinImage image;
  IBounds imageBounds;  // one frame at the top left of the bounds

 protected:
  // For knobs whose bounds hold more than the image (a read-out below it): the image is one
  // frame at the bounds' top left, and drags are measured over the whole bounds.
  IKnobMultiControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image, int32_t direction,
                    double gearing);
};
