/*
 * Runs a filmstrip knob with its value printed beneath: drag, wheel and double click change the
 * normalized value and pass it on through RefreshValue, a press goes to the shared value gestures
 * along with the strip's bounds, and painting lays the text over the frame.
 */
#include "products/Palomet/controls/IKnobMultiControlText.h"

#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/core/IGraphics.h"

// The strip is the bottom 20 pixels of the bounds: for y from 106 to 181 it runs from 161 to 181.
IKnobMultiControlText::IKnobMultiControlText(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                             const ISkinImage& image, const IFontStyle& style)
    : IKnobMultiControl(plug, bounds, paramIndex, image, 0, 4.0),
      textBounds(bounds.left, bounds.bottom - kTextHeight, bounds.right, bounds.bottom) {
  textStyle = style;
  valueEntryDisabled = false;
}

void IKnobMultiControlText::HandlePress(int x, int y, const IMouseKeys& keys) {
  PressValueControl(*this, x, y, keys, textBounds);
}

void IKnobMultiControlText::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  value = PlainDragValue(value, dx, dy, drawBounds, direction, ModifiedGearing(gearing, keys));
  RefreshValue(true);
}

void IKnobMultiControlText::HandleDoubleClick(int, int, const IMouseKeys&) {
  if (!HasDefault()) return;
  value = defaultValue;
  RefreshValue(true);
}

void IKnobMultiControlText::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  // A wheel notch has no press of its own, so the change is made inside this wrapper.
  WithEditorMouseDown(plug, [&] {
    value += delta * WheelIncrement(keys);
    RefreshValue(true);
  });
}

bool IKnobMultiControlText::Paint(IGraphics* graphics) {
  IKnobMultiControl::Paint(graphics);
  // One character more than the longest text, for the terminating null.
  char text[kDisplayTextLength + 1];
  StripText(text);
  if (!*text) return true;
  IBounds box = textBounds;
  graphics->PaintText(&textStyle, text, &box);
  return true;
}

void IKnobMultiControlText::StripText(char* out) const noexcept { ParameterDisplayText(plug, paramIndex, out); }
