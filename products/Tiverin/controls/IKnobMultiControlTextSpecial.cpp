/*
 * Turns drags and wheel notches into changes of the knob's normalised value and paints the
 * matching frame with its text. Each of these gestures changes the value first and then passes it
 * on with RefreshValue(true); the hover methods only switch the flag and pass false. The text is
 * fetched from the plug-in's parameter and not from the control's own value, so it follows what
 * the plug-in holds.
 */
#include "products/Tiverin/controls/IKnobMultiControlTextSpecial.h"

#include <cstdio>

#include "framework/core/IFxBase.h"
#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

// The text strip is cut from the bottom of the bounds: with bounds from 28 to 116 and a style size
// of 14 it runs from 102 to 116.
IKnobMultiControlTextSpecial::IKnobMultiControlTextSpecial(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                                           const ISkinImage& image, const IFontStyle& style,
                                                           bool minusInfinity, int32_t textMode, bool box, bool label)
    : IKnobControl(plug, bounds, paramIndex, 0, kGearing),
      image(image),
      imageBounds(ImageFrameBounds(bounds.left, bounds.top, image)),
      textBounds(bounds.left, bounds.bottom - style.size, bounds.right, bounds.bottom),
      minusInfinity(minusInfinity),
      textMode(textMode),
      box(box),
      label(label) {
  textStyle = style;
  valueEntryDisabled = false;
}

void IKnobMultiControlTextSpecial::HandlePress(int x, int y, const IMouseKeys& keys) {
  PressValueControl(*this, x, y, keys, textBounds);
}

void IKnobMultiControlTextSpecial::HandleRelease(int, int, const IMouseKeys&) {
  hover = false;
  RefreshValue(true);
}

void IKnobMultiControlTextSpecial::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  const double g = ModifiedGearing(gearing, keys);
  if (direction == 0) {
    // Top minus bottom is negative, which makes an upward drag, with its negative dy, raise the
    // value: -22 pixels over a height of 88 at gearing 4 give +0.0625. The height test keeps the
    // divisor from being zero.
    if (drawBounds.Height() > 0) value += dy / static_cast<double>(drawBounds.top - drawBounds.bottom) / g;
  } else if (drawBounds.Width() > 0) {
    value += dx / static_cast<double>(drawBounds.Width()) / g;
  }
  RefreshValue(true);
}

void IKnobMultiControlTextSpecial::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  value += delta * WheelIncrement(keys);
  RefreshValue(true);
}

void IKnobMultiControlTextSpecial::HandleHover(int, int, const IMouseKeys&) {
  // Further hover events while the flag is set cause no refresh.
  if (hover) return;
  hover = true;
  RefreshValue(false);
}

void IKnobMultiControlTextSpecial::HandleHoverEnd() {
  hover = false;
  RefreshValue(false);
}

// The buffer must hold kReadoutTextLength + 1 characters. An empty display text leaves it empty,
// and Paint then draws the knob alone.
void IKnobMultiControlTextSpecial::ValueText(char* out) const noexcept {
  char display[kDisplayTextLength + 1];
  ParameterDisplayText(plug, paramIndex, display);
  out[0] = '\0';
  if (!display[0]) return;
  const char* unit = ParameterUnitLabel(plug, paramIndex);
  if (label && minusInfinity && value <= 0)
    std::snprintf(out, kReadoutTextLength + 1, "-INF %s", unit);
  else
    ComposeReadout(display, unit, label, out);
}

bool IKnobMultiControlTextSpecial::Paint(IGraphics* graphics) {
  graphics->PaintImageFrame(image, imageBounds, FrameFromValue(image.frames, value), &blend);
  if (textMode != kTextAlways && !(textMode == kTextWhileHovered && hover)) return true;
  char text[kReadoutTextLength + 1];
  ValueText(text);
  if (!text[0]) return true;
  if (box) return PaintReadoutBox(graphics, &textStyle, text, textBounds, IArgbColour(255, 36, 36, 36), false, &blend);
  // PaintText takes the bounds by pointer; the copy keeps textBounds, which HandlePress also uses,
  // out of its reach.
  IBounds bounds = textBounds;
  return graphics->PaintText(&textStyle, text, &bounds);
}
