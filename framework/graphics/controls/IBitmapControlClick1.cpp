/*
 * Draws a background and over it the part of a foreground image that the value uncovers, and sends
 * a command on a press. Both images have an unscaled original, from which a rescale makes the
 * drawn copies; the base class does this for the foreground.
 */
#include "framework/graphics/controls/IBitmapControlClick1.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IBitmapControlClick1::IBitmapControlClick1(IFxBase* plug, int x, int y, int32_t commandCode,
                                           const ISkinImage& foreground, const ISkinImage& background,
                                           bool fillFromBottom, int blendMode)
    : IBitmapControlExt(plug, x, y, foreground, blendMode),
      commandCode(commandCode),
      background(background),
      fillFromBottom(fillFromBottom),
      unscaledBackground(background) {
  value = 0.0;
}

void IBitmapControlClick1::SetScale(double newScaleX, double newScaleY) {
  IBitmapControlExt::SetScale(newScaleX, newScaleY);
  // Resampled from the original, so losses at one scale are not carried into the next.
  background = RescaleSkinImage(plug ? plug->editor : nullptr, unscaledBackground, newScaleX, newScaleY);
}

void IBitmapControlClick1::HandlePress(int, int, const IMouseKeys&) {
  if (plug) plug->ApplyParameterChange(commandCode);
}

bool IBitmapControlClick1::Paint(IGraphics* graphics) {
  graphics->PaintImage(background, drawBounds, 0, 0, &blend);
  const int left = drawBounds.left, top = drawBounds.top;
  const int w = image.width, h = image.height;
  int sourceY = 0;
  if (fillFromBottom) {
    // The same offset is used in the source and on screen, so the picture stands still while it is
    // uncovered: height 100 and value 0.25 draw rows 75 to 99 at top + 75.
    sourceY = static_cast<int>((1.0 - value) * h);
    paintBounds = IBounds(left, top + sourceY, left + w, top + h);
  } else {
    paintBounds = IBounds(left, top, left + w, top + static_cast<int>(h * value));
  }
  return graphics->PaintImage(image, paintBounds, 0, sourceY, &blend);
}
