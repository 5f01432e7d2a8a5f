/*
 * Shows or hides an overlay by its value, with 0.5 counting as on. Paint also sets hitBounds, so
 * the clickable area follows a value change only once the control has been painted again.
 */
#include "framework/graphics/controls/IOverlaySwitchControl.h"

IOverlaySwitchControl::IOverlaySwitchControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                             const IBounds& targetArea, int blendMode)
    : ISwitchControl(plug, x, y, paramIndex, image, blendMode), targetArea(targetArea) {}

bool IOverlaySwitchControl::Paint(IGraphics* graphics) {
  if (value < 0.5) {
    hitBounds = targetArea;
    return true;
  }
  hitBounds = drawBounds;
  return IBitmapControl::Paint(graphics);
}
