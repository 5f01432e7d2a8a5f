/*
 * Adds a hover read-out and the default and value-entry gestures to the sliding fader of
 * IFaderControl_New, whose drag it keeps. The hover handlers only flip a flag and refresh without
 * sending; Paint reads that flag, has ReadoutText build the string and draws the box before the
 * base draws the handle, so the handle lies over the text.
 */
#include "framework/graphics/controls/IFaderControlText.h"

#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/core/IGraphics.h"

IFaderControlText::IFaderControlText(IFxBase* plug, int x, int y, int trackLength, int extraLength, int textOffset,
                                     int paramIndex, const ISkinImage& handleImage, const IFontStyle& style,
                                     bool horizontal, bool handleOnly, bool minusInfAtZero)
    : IFaderControl_New(plug, x, y, trackLength, extraLength, paramIndex, handleImage, horizontal, handleOnly),
      minusInfAtZero(minusInfAtZero) {
  textStyle = style;
  // The strip is the last 14 pixels of the bounds, moved sideways whole; value entry opens on the
  // same rectangle.
  textBounds = IBounds(drawBounds.left + textOffset, drawBounds.bottom - kTextHeight, drawBounds.right + textOffset,
                       drawBounds.bottom);
  entryBounds = textBounds;
  valueEntryDisabled = false;
}

void IFaderControlText::HandlePress(int, int, const IMouseKeys& keys) {
  if (keys.A) {
    // Without a default, an Alt press ends here and does not resend the value as a plain press
    // would.
    if (!HasDefault()) return;
    value = defaultValue;
    RefreshValue(true);
  } else if (keys.R) {
    PromptParameterEntryAt(entryBounds);
  } else {
    RefreshValue(true);
  }
}

void IFaderControlText::HandleRelease(int, int, const IMouseKeys&) { RefreshValue(false); }

void IFaderControlText::HandleDoubleClick(int, int, const IMouseKeys&) {
  value = defaultValue;
  RefreshValue(true);
}

void IFaderControlText::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  // The new value must be set and sent inside this call, so that both happen within the wrapper's
  // mouse-down state.
  WithEditorMouseDown(plug, [&] {
    value += delta * WheelIncrement(keys);
    RefreshValue(true);
  });
}

void IFaderControlText::HandleHover(int, int, const IMouseKeys&) {
  hover = true;
  RefreshValue(false);
}

void IFaderControlText::HandleHoverEnd() {
  hover = false;
  RefreshValue(false);
}

void IFaderControlText::ReadoutText(char* out) const noexcept {
  char display[kDisplayTextLength + 1];
  ParameterDisplayText(plug, paramIndex, display);
  // An empty string makes Paint leave out the box, even at the zero end with "-INF" asked for.
  if (!*display) {
    *out = '\0';
    return;
  }
  const char* label = ParameterUnitLabel(plug, paramIndex);
  // "-INF" replaces the number only with the flag set and the value at 0 or below; the unit label
  // is kept.
  if (!minusInfAtZero || value > 0.0)
    ComposeReadout(display, label, true, out);
  else
    ComposeReadout("-INF", label, true, out);
}

bool IFaderControlText::Paint(IGraphics* graphics) {
  if (hover) {
    char text[kReadoutTextLength + 1];
    ReadoutText(text);
    if (*text) PaintReadoutBox(graphics, &textStyle, text, textBounds, textBackground, true, &blend);
  }
  return IFaderControl_New::Paint(graphics);
}
