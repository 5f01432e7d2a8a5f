/*
 * Shows the filmstrip frame that matches the value, while the base class changes that value by
 * drag and wheel. The public constructor delegates with one frame as the bounds, so there the drag
 * area and the image coincide.
 */
#include "framework/graphics/controls/IKnobMultiControl.h"

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IKnobMultiControl::IKnobMultiControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                     int32_t direction, double gearing)
    : IKnobMultiControl(plug, ImageFrameBounds(x, y, image), paramIndex, image, direction, gearing) {}

IKnobMultiControl::IKnobMultiControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image,
                                     int32_t direction, double gearing)
    : IKnobControl(plug, bounds, paramIndex, direction, gearing),
      image(image),
      imageBounds(ImageFrameBounds(bounds.left, bounds.top, image)) {}

bool IKnobMultiControl::Paint(IGraphics* graphics) {
  // The frame is worked out from the value at every paint, so no frame index has to be kept in
  // step.
  graphics->PaintImageFrame(image, imageBounds, FrameFromValue(image.frames, value), &blend);
  return true;
}
