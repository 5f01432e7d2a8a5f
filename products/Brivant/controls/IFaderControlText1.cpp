/*
 * Adds a hover readout to the base fader, along with the rule that the pointer must first take the
 * handle. Press and double click set the grabbed flag from a hit test, drags reach the base class
 * only while it is set, and release clears it. Hover events switch the readout on and off, and
 * painting composes its text afresh from the parameter's display text. Scaling derives the text
 * boxes and the font from their unscaled copies.
 */
#include "products/Brivant/controls/IFaderControlText1.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/core/IGraphics.h"

namespace {

// Each edge is cut towards zero on its own, so a box from 3 to 8 at scale 1.5 becomes 4 to 12.
IBounds Scaled(const IBounds& b, double sx, double sy) {
  return IBounds(static_cast<int>(b.left * sx), static_cast<int>(b.top * sy), static_cast<int>(b.right * sx),
                 static_cast<int>(b.bottom * sy));
}

}  // namespace

IFaderControlText1::IFaderControlText1(IFxBase* plug, int x, int y, int trackLength, const IBounds& textBox,
                                       int paramIndex, const ISkinImage& handle, const IFontStyle& style,
                                       bool horizontal, bool handleOnlyHit, bool infAtZero, bool showUnitLabel)
    : IFaderControl_New(plug, x, y, trackLength, textBox.Height(), paramIndex, handle, horizontal, handleOnlyHit),
      textBox(textBox),
      entryBox(textBox),
      textBoxUnscaled(textBox),
      entryBoxUnscaled(textBox),
      infAtZero(infAtZero),
      showUnitLabel(showUnitLabel),
      fontUnscaled(style) {
  textStyle = style;
  valueEntryDisabled = false;
}

void IFaderControlText1::SetScale(double scaleX, double scaleY) {
  IFaderControl_New::SetScale(scaleX, scaleY);
  // Starting from the unscaled font keeps rounding from building up: size 11 gives 16 at scale 1.5
  // and 11 again at 1.0.
  textStyle = fontUnscaled;
  textStyle.size = static_cast<int>(fontUnscaled.size * scaleY);
  IGraphics* graphics = plug ? plug->editor : nullptr;
  const double gx = graphics ? graphics->guiScaleX : 1.0, gy = graphics ? graphics->guiScaleY : 1.0;
  textBox = Scaled(textBoxUnscaled, gx, gy);
  entryBox = Scaled(entryBoxUnscaled, gx, gy);
}

void IFaderControlText1::HandlePress(int x, int y, const IMouseKeys& keys) {
  grabbed = IsOnHandle(x, y);
  if (!grabbed) return;
  if (keys.A) {
    if (HasDefault()) {
      value = defaultValue;
      RefreshValue(true);
    }
  } else if (keys.R) {
    PromptParameterEntryAt(entryBox);
  } else {
    dragging = true;
  }
}

void IFaderControlText1::HandleRelease(int, int, const IMouseKeys&) {
  dragging = grabbed = false;
  RefreshValue(false);
}

void IFaderControlText1::HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) {
  if (grabbed) IFaderControl_New::HandleDrag(x, y, dx, dy, keys);
}

void IFaderControlText1::HandleDoubleClick(int x, int y, const IMouseKeys&) {
  // The text box is tested first, so it wins where the handle overlaps it.
  if (!textBox.IsEmpty() && textBox.Contains(x, y)) {
    PromptParameterEntryAt(entryBox);
    return;
  }
  grabbed = IsOnHandle(x, y);
  if (grabbed && HasDefault()) {
    value = defaultValue;
    RefreshValue(true);
  }
}

// The wheel needs no grab, so the pointer may be off the handle.
void IFaderControlText1::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  WithEditorMouseDown(plug, [&] {
    value += delta * WheelIncrement(keys);
    RefreshValue(true);
  });
}

void IFaderControlText1::HandleHover(int, int, const IMouseKeys&) {
  hovered = true;
  RefreshValue(false);
}

void IFaderControlText1::HandleHoverEnd() {
  hovered = false;
  RefreshValue(false);
}

void IFaderControlText1::ReadoutText(char* out) const noexcept {
  char display[kDisplayTextLength + 1];
  ParameterDisplayText(plug, paramIndex, display);
  // Without display text the readout is empty even at zero, and Paint then leaves the box out.
  if (!*display) {
    *out = '\0';
    return;
  }
  const char* label = ParameterUnitLabel(plug, paramIndex);
  // With infAtZero set, a value of 0 or below reads -INF, while 0.01 already shows the parameter's
  // own text.
  ComposeReadout(infAtZero && !(value > 0.0) ? "-INF" : display, label, showUnitLabel, out);
}

bool IFaderControlText1::Paint(IGraphics* graphics) {
  IFaderControl_New::Paint(graphics);
  if (!hovered) return true;
  char text[kReadoutTextLength + 1];
  ReadoutText(text);
  if (*text) PaintReadoutBox(graphics, &textStyle, text, textBox, textBackground, true, &blend);
  return true;
}
