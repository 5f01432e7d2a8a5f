/*
 * Maps the pointer to a fader value and the value back to the handle's place. Presses and drags
 * end in SnapToMouse, which stores a value from the pointer and passes it on with
 * RefreshValue(true). Paint and the handle-only hit test work the other way, asking HandleBounds
 * where the stored value puts the handle, so the drawn handle and the clickable one agree.
 */
#include "framework/graphics/controls/IFaderControl.h"

#include "framework/graphics/core/IGraphics.h"

IFaderControl::IFaderControl(IFxBase* plug, int x, int y, int trackLength, int paramIndex,
                             const ISkinImage& handleImage, int32_t direction, bool handleOnly)
    : IControl(plug, IBounds(), paramIndex, IBlendSpec(0, 1.0f)),
      trackLength(trackLength),
      handleLength(direction == 0 ? handleImage.height : handleImage.width),
      handleImage(handleImage),
      direction(direction),
      handleOnly(handleOnly) {
  SetBounds(direction == 0 ? IBounds(x, y, x + handleImage.width, y + trackLength)
                           : IBounds(x, y, x + trackLength, y + handleImage.height));
}

IBounds IFaderControl::HandleBounds(double v) const noexcept {
  if (v < 0.0) v = value;
  IBounds handle(drawBounds.left, drawBounds.top, drawBounds.left + handleImage.width,
                 drawBounds.top + handleImage.height);
  // With a track of 100 and a handle of 20 the travel is 80: value 0.75 shifts a vertical handle
  // 20 down from the top, a horizontal one 60 from the left.
  const int shift = static_cast<int>(Travel() * (direction == 0 ? 1.0 - v : v));
  if (direction == 0) {
    handle.top += shift;
    handle.bottom += shift;
  } else {
    handle.left += shift;
    handle.right += shift;
  }
  return handle;
}

void IFaderControl::SnapToMouse(int x, int y) {
  const int travel = Travel();
  // The travel is the divisor below, so a handle exactly as long as the track must leave here.
  if (travel == 0) return;
  const int half = handleLength / 2;
  // The inverse of HandleBounds: with travel 80 and half 10, a pointer 30 below the top gives 1 -
  // 20/80 = 0.75.
  if (direction == 0)
    value = 1.0 - static_cast<double>(y - half - drawBounds.top) / travel;
  else
    value = static_cast<double>(x - half - drawBounds.left) / travel;
  RefreshValue(true);
}

void IFaderControl::HandlePress(int x, int y, const IMouseKeys& keys) {
  if (keys.R)
    PromptParameterEntry();
  else
    SnapToMouse(x, y);
}

void IFaderControl::HandleDrag(int x, int y, int, int, const IMouseKeys&) { SnapToMouse(x, y); }

void IFaderControl::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  value += delta * (keys.C || keys.S ? 0.001 : 0.01);
  RefreshValue(true);
}

bool IFaderControl::Paint(IGraphics* graphics) {
  graphics->PaintImageFrame(handleImage, HandleBounds(-1.0), 1, &blend);
  return true;
}

bool IFaderControl::HitTest(int x, int y) const {
  return handleOnly ? HandleBounds(-1.0).Contains(x, y) : hitBounds.Contains(x, y);
}
