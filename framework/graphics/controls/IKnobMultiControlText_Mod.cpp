/*
 * Draws a filmstrip frame picked by the value and the parameter's display text in a rectangle of
 * its own, and turns mouse gestures into changes of that value. Drag, double click and wheel each
 * set value first and then call RefreshValue(true) to pass it on. A press goes to
 * PressValueControl, which is given the text rectangle as the place for value entry.
 */
#include "framework/graphics/controls/IKnobMultiControlText_Mod.h"

#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IKnobMultiControlText_Mod::IKnobMultiControlText_Mod(IFxBase* plug, int x, int y, const IBounds& bounds,
                                                     const IBounds& textBounds, int paramIndex,
                                                     const ISkinImage& image, const IFontStyle& style)
    : IKnobControl(plug, bounds, paramIndex, 0, 4.0),
      image(image),
      frameBounds(ImageFrameBounds(x, y, image)),
      textBounds(textBounds) {
  textStyle = style;
  valueEntryDisabled = false;
}

void IKnobMultiControlText_Mod::HandlePress(int x, int y, const IMouseKeys& keys) {
  PressValueControl(*this, x, y, keys, textBounds);
}

void IKnobMultiControlText_Mod::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  // The plain drag lowers the value going down and right; this knob rises going up and right.
  value = PlainDragValue(value, direction != 0 ? -dx : dx, dy, drawBounds, direction, ModifiedGearing(gearing, keys));
  RefreshValue(true);
}

void IKnobMultiControlText_Mod::HandleDoubleClick(int, int, const IMouseKeys&) {
  value = defaultValue;
  RefreshValue(true);
}

void IKnobMultiControlText_Mod::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  // Two notches without a modifier add 2 * 0.01 = 0.02; a negative delta lowers the value.
  value += delta * WheelIncrement(keys);
  RefreshValue(true);
}

bool IKnobMultiControlText_Mod::Paint(IGraphics* graphics) {
  graphics->PaintImageFrame(image, frameBounds, FrameFromValue(image.frames, value), &blend);
  char display[kDisplayTextLength + 1];
  // The text is read from the parameter and not from value, while the frame above follows value.
  ParameterDisplayText(plug, paramIndex, display);
  if (!*display) return true;
  // PaintText gets a pointer to a copy, so textBounds stays as laid out whatever happens to the
  // box.
  IBounds box = textBounds;
  graphics->PaintText(&textStyle, display, &box, false);
  return true;
}
