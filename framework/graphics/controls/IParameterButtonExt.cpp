/*
 * Shows a parameter as text and edits it through the knob gestures. Drag and wheel change value
 * and send it with RefreshValue(true), while press and double click go to shared helpers along
 * with the entry rectangle. Paint gets its string from the virtual ReadOutText, so a derived
 * button can change the text without touching the drawing. SetScale rebuilds the rectangles and
 * text style from unscaled copies made in the constructor.
 */
#include "framework/graphics/controls/IParameterButtonExt.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IParameterButtonExt::IParameterButtonExt(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                         const IFontStyle& style, int32_t direction, double gearing)
    : IKnobControlExt(plug, bounds, paramIndex, direction, gearing), unscaledStyle(style), buttonParamIndex(paramIndex) {
  textStyle = style;
  // Only the unscaled copy loses its font pointer; textStyle keeps the caller's until the first
  // rescale.
  unscaledStyle.font = nullptr;
  textBounds = drawBounds;
  entryBounds = drawBounds;
  if (style.vertical == 3) {
    // A field of the text's height centred on the control.
    const int middle = (drawBounds.top + drawBounds.bottom) / 2;
    // With top 10, bottom 50 and size 14 the middle is 30 and half is 7, so entry spans 23 to 37.
    // The minimum of 3 keeps the field at least 6 high for very small text.
    const int half = std::max(3, style.size / 2);
    entryBounds = IBounds(drawBounds.left, middle - half, drawBounds.right, middle + half);
  }
  valueEntryDisabled = false;
  entryLengthLimit = kEntryLengthLimit;
  // Must follow the vertical == 3 adjustment, or a rescale would bring back the full-height entry
  // field.
  unscaledTextBounds = textBounds;
  unscaledEntryBounds = entryBounds;
}

IParamValue* IParameterButtonExt::Parameter() const noexcept { return plug ? plug->ParameterAt(paramIndex) : nullptr; }

void IParameterButtonExt::SetScale(double newScaleX, double newScaleY) {
  IControl::SetScale(newScaleX, newScaleY);
  const IGraphics* graphics = plug ? plug->editor : nullptr;
  // Scaling from the stored originals keeps repeated rescales from adding up.
  textBounds = ScaleBoundsByGui(graphics, unscaledTextBounds);
  entryBounds = ScaleBoundsByGui(graphics, unscaledEntryBounds);
  textStyle = RescaleFontStyle(unscaledStyle, newScaleY);
}

void IParameterButtonExt::HandlePress(int x, int y, const IMouseKeys& keys) {
  PressValueControl(*this, x, y, keys, entryBounds);
}

void IParameterButtonExt::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  value = PlainDragValue(value, dx, dy, drawBounds, direction, ModifiedGearing(gearing, keys));
  RefreshValue(true);
}

// Kept apart from HandleWheel so that a derived button can step the value without going through
// WithEditorMouseDown.
void IParameterButtonExt::StepNormalised(const IMouseKeys& keys, int delta) {
  value += delta * WheelIncrement(keys);
  RefreshValue(true);
}

void IParameterButtonExt::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  WithEditorMouseDown(plug, [&] { StepNormalised(keys, delta); });
}

void IParameterButtonExt::HandleDoubleClick(int, int, const IMouseKeys&) {
  DoubleClickValueControl(*this, doubleClickEntersValue, entryBounds);
}

// Writes an empty string before looking up the parameter, so a missing one leaves valid, empty
// text. With a size of zero or less, out is not touched at all.
void IParameterButtonExt::ReadOutText(char* out, int size) const {
  if (size <= 0) return;
  *out = '\0';
  const IParamValue* param = Parameter();
  if (!param) return;
  char display[kParamDisplaySize] = {};
  param->FormatDisplay(param->LoadValue(), false, display, true);
  // Cuts the text to size - 1 characters and always terminates it.
  std::snprintf(out, size, "%s", display);
}

bool IParameterButtonExt::Paint(IGraphics* graphics) {
  // The 8 spare characters leave room for text an override adds, such as a two-character prefix.
  char text[kParamDisplaySize + 8];
  ReadOutText(text, sizeof text);
  if (!*text) return true;
  // Greying works on a copy, so textStyle keeps its normal look for when the control is enabled
  // again.
  IFontStyle drawn = GreyedFontStyle(textStyle, greyed);
  IBounds bounds = textBounds;
  return graphics->PaintText(&drawn, text, &bounds, false);
}
