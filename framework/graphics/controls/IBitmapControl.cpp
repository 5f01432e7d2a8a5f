/*
 * Shows one frame of an image, picked from the control's value at each paint, so a new value
 * becomes visible with the next paint. The constructors differ in how the control is placed, by
 * fixed bounds or by a resize layout.
 */
#include "framework/graphics/controls/IBitmapControl.h"

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IBitmapControl::IBitmapControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, int blendMode)
    : IControl(plug, ImageFrameBounds(x, y, image), paramIndex, IBlendSpec(blendMode, 1.0f)), image(image) {}

// Index -1 leaves the control bound to no parameter.
IBitmapControl::IBitmapControl(IFxBase* plug, int x, int y, const ISkinImage& image, int blendMode)
    : IBitmapControl(plug, x, y, -1, image, blendMode) {}

IBitmapControl::IBitmapControl(IFxBase* plug, const IResizeLayout& layout, int paramIndex, const ISkinImage& image,
                               int blendMode)
    : IControl(plug, layout, paramIndex, IBlendSpec(blendMode, 1.0f)), image(image) {}

bool IBitmapControl::Paint(IGraphics* graphics) {
  return graphics->PaintImageFrame(image, drawBounds, FrameFromValue(image.frames, value), &blend);
}
