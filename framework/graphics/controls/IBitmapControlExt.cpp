/*
 * Keeps the original image beside the drawn one and remakes the drawn one at each scale change.
 * The base call handles the control's own scaling, and this class adds the pixels.
 */
#include "framework/graphics/controls/IBitmapControlExt.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/SkinFrames.h"

IBitmapControlExt::IBitmapControlExt(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                     int blendMode)
    : IBitmapControl(plug, FrameBoundsAt(x, y, image), paramIndex, image, blendMode), unscaledImage(image) {}

IBitmapControlExt::IBitmapControlExt(IFxBase* plug, int x, int y, const ISkinImage& image, int blendMode)
    : IBitmapControlExt(plug, x, y, -1, image, blendMode) {}

void IBitmapControlExt::SetScale(double newScaleX, double newScaleY) {
  IControl::SetScale(newScaleX, newScaleY);
  // Made from the original rather than the current image, which may already have lost detail.
  image = RescaleSkinImage(plug ? plug->editor : nullptr, unscaledImage, newScaleX, newScaleY);
}
