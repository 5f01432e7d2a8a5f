/*
 * Draws a knob frame for the current value and, while hovered, the parameter's text below it. Drag
 * and wheel add to the value and refresh it with true, while the hover handlers change just the
 * flag and refresh with false. Presses and double clicks go to shared gesture functions, which are
 * given the strip's bounds.
 */
#include "products/Nyssar/controls/IKnobMultiControlText_New1.h"

#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

namespace {

// Must add the same height as textBounds in the constructor: a 30 high frame with style size 12
// becomes 43 high.
IBounds WithTextStrip(const IBounds& image, const IFontStyle& style) {
  return IBounds(image.left, image.top, image.right, image.bottom + style.size + 1);
}

}  // namespace

// textBounds is computed from imageBounds, so imageBounds must stay declared before it in the
// class.
IKnobMultiControlText_New1::IKnobMultiControlText_New1(IFxBase* plug, int x, int y, int paramIndex,
                                                       const ISkinImage& image, const IFontStyle& style,
                                                       const IArgbColour& textBackground, int32_t direction)
    : IKnobControl(plug, WithTextStrip(ImageFrameBounds(x, y, image), style), paramIndex, direction, kGearing),
      image(image),
      imageBounds(ImageFrameBounds(x, y, image)),
      textBounds(imageBounds.left, imageBounds.bottom, imageBounds.right, imageBounds.bottom + style.size + 1),
      textBackground(textBackground) {
  textStyle = style;
  valueEntryDisabled = false;
  wheelIsGesture = false;
}

void IKnobMultiControlText_New1::HandlePress(int x, int y, const IMouseKeys& keys) {
  PressValueControl(*this, x, y, keys, textBounds);
}

void IKnobMultiControlText_New1::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  const double g = ModifiedGearing(gearing, keys);
  // top - bottom is negative, so an upward drag, with negative dy, raises the value. The height
  // includes the strip: -43 over a height of 43 at gearing 4 adds 0.25.
  if (direction == 0)
    value += dy / double(drawBounds.top - drawBounds.bottom) / g;
  else
    value += dx / double(drawBounds.right - drawBounds.left) / g;
  RefreshValue(true);
}

void IKnobMultiControlText_New1::HandleDoubleClick(int, int, const IMouseKeys&) {
  DoubleClickValueControl(*this, doubleClickEntersValue, textBounds);
}

void IKnobMultiControlText_New1::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  value += delta * WheelIncrement(keys);
  RefreshValue(true);
}

// Hovering only shows the text: the value stays where it is and the host hears nothing.
void IKnobMultiControlText_New1::HandleHover(int, int, const IMouseKeys&) {
  // Further moves over the control stop here, so one hover refreshes once.
  if (hovered) return;
  hovered = true;
  RefreshValue(false);
}

void IKnobMultiControlText_New1::HandleHoverEnd() {
  hovered = false;
  RefreshValue(false);
}

bool IKnobMultiControlText_New1::Paint(IGraphics* graphics) {
  graphics->PaintImageFrame(image, imageBounds, FrameFromValue(image.frames, value), &blend);
  // Away from the pointer the strip is left unpainted, so what lies beneath shows through.
  if (!hovered) return true;
  char display[kDisplayTextLength + 1];
  ParameterDisplayText(plug, paramIndex, display);
  char text[kReadoutTextLength + 1];
  ComposeReadout(display, ParameterUnitLabel(plug, paramIndex), true, text);
  PaintReadoutBox(graphics, &textStyle, text, textBounds, textBackground, textBackground.A == 255, &blend);
  return true;
}
