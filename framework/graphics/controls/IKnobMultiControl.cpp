#include "framework/graphics/controls/IKnobMultiControl.h"

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IKnobMultiControl::IKnobMultiControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                     int32_t direction, double gearing)
    : IKnobControl(plug, ImageFrameBounds(x, y, image), paramIndex, direction, gearing), image(image) {}

bool IKnobMultiControl::Paint(IGraphics* graphics) {
  graphics->PaintImageFrame(image, drawBounds, FrameFromValue(image.frames, value), &blend);
  return true;
}
