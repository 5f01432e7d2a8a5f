/*
 * Turns mouse input into messages for the plug-in and draws a line at the height the value gives.
 * The handlers leave the value alone: they store a position or a step, raise a flag and send the
 * command, so the plug-in has to read these fields during that call. A press takes the same path
 * as a drag.
 */
#include "framework/graphics/controls/IBitmapControlSlider2.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"

IBitmapControlSlider2::IBitmapControlSlider2(IFxBase* plug, int x, int y, const ISkinImage& image,
                                             int32_t commandCode, const IArgbColour& markerColour, int blendMode)
    : IBitmapControlExt(plug, x, y, image, blendMode), commandCode(commandCode), markerColour(markerColour) {
  value = 0.0;
}

void IBitmapControlSlider2::HandlePress(int x, int y, const IMouseKeys& keys) {
  // Alt with the left button puts the marker at the top.
  HandleDrag(x, keys.L && keys.A ? drawBounds.top : y, 0, 0, keys);
}

void IBitmapControlSlider2::HandleDrag(int, int y, int, int, const IMouseKeys&) {
  dragging = 1;
  // With the top at 50 and height 200, y = 100 gives 0.25 and y = 40 gives -0.05.
  dragPosition = static_cast<double>(y - drawBounds.top) / image.height;
  if (plug) plug->ApplyParameterChange(commandCode);
  // Lowered straight after the call, so that a later command with the same code is not taken for a
  // drag.
  dragging = 0;
}

void IBitmapControlSlider2::HandleDoubleClick(int, int, const IMouseKeys&) {}

void IBitmapControlSlider2::HandleWheel(int, int, const IMouseKeys&, int delta) {
  wheeling = 1;
  wheelStep = -delta;
  if (plug) plug->ApplyParameterChange(commandCode);
  wheeling = 0;
}

bool IBitmapControlSlider2::Paint(IGraphics* graphics) {
  const float y = static_cast<float>(drawBounds.top + static_cast<int>(image.height * value));
  return graphics->PaintLine(markerColour, static_cast<float>(drawBounds.left), y,
                             static_cast<float>(drawBounds.left + image.width - 1), y, &blend, true);
}
