/*
 * Draws a parameter's value as text and lets the mouse change it by press, drag or wheel, or by
 * typing into an entry field. The gestures work on the inherited normalised value and pass it on
 * through RefreshValue, while painting reads the text afresh from the plug's parameter. Geometry
 * and font are kept unscaled as well, so that each rescale starts from the originals.
 */
#include "framework/graphics/IParameterButtonExt.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/SkinFrames.h"

IParameterButtonExt::IParameterButtonExt(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                         const IFontStyle& style, int32_t direction, double gearing)
    : IKnobControlExt(plug, bounds, paramIndex, direction, gearing), unscaledStyle(style), buttonParamIndex(paramIndex) {
  textStyle = style;
  unscaledStyle.font = nullptr;
  textBounds = drawBounds;
  entryBounds = drawBounds;
  if (style.vertical == 3) {
    // A field of the text's height centred on the control.
    const int middle = (drawBounds.top + drawBounds.bottom) / 2;
    // Bounds from 10 to 50 give middle 30; a size of 14 then makes the field 23 to 37. The minimum
    // of 3 keeps it at least 6 high for tiny fonts.
    const int half = std::max(3, style.size / 2);
    entryBounds = IBounds(drawBounds.left, middle - half, drawBounds.right, middle + half);
  }
  valueEntryDisabled = false;
  entryLengthLimit = kEntryLengthLimit;
  unscaledTextBounds = textBounds;
  unscaledEntryBounds = entryBounds;
}

IGraphics* IParameterButtonExt::EditorOf() const noexcept { return plug ? plug->editor : nullptr; }

void IParameterButtonExt::SetMouseDown(IGraphics* graphics, bool down) noexcept {
  if (graphics) graphics->mouseDown = down;
}

IParamValue* IParameterButtonExt::Parameter() const noexcept { return plug ? plug->ParameterAt(paramIndex) : nullptr; }

// Derives from the unscaled copies, not the current ones, so repeated calls neither compound the
// scale nor pile up rounding.
void IParameterButtonExt::SetScale(double newScaleX, double newScaleY) {
  IControl::SetScale(newScaleX, newScaleY);
  const IGraphics* graphics = EditorOf();
  textBounds = ScaleBoundsByGui(graphics, unscaledTextBounds);
  entryBounds = ScaleBoundsByGui(graphics, unscaledEntryBounds);
  textStyle = RescaleFontStyle(unscaledStyle, newScaleY);
}

void IParameterButtonExt::HandlePress(int x, int y, const IMouseKeys& keys) {
  if (keys.A) {
    if (!HasDefault()) return;
    value = defaultValue;
    RefreshValue(true);
  } else if (keys.R) {
    PromptParameterEntryAt(entryBounds);
  } else {
    // With no movement the value stays as it is, but RefreshValue still runs.
    HandleDrag(x, y, 0, 0, keys);
  }
}

void IParameterButtonExt::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  // The gearing divides the travel: at height 100 and gearing 4, dragging up 20 adds 0.05, with S
  // 0.005, with C 0.1.
  const double g = keys.S ? gearing * 10.0 : keys.C ? gearing * 0.5 : gearing;
  if (direction == 0)
    value -= dy / static_cast<double>(drawBounds.bottom - drawBounds.top) / g;
  else
    value -= dx / static_cast<double>(drawBounds.right - drawBounds.left) / g;
  RefreshValue(true);
}

void IParameterButtonExt::StepNormalised(const IMouseKeys& keys, int delta) {
  value += delta * (keys.S ? 0.001 : keys.C ? 0.05 : 0.01);
  RefreshValue(true);
}

void IParameterButtonExt::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  WithMouseDown([&] { StepNormalised(keys, delta); });
}

// A positive size leaves a terminated string, empty without a parameter and cut short if too long.
void IParameterButtonExt::ReadOutText(char* out, int size) const {
  if (size <= 0) return;
  *out = '\0';
  const IParamValue* param = Parameter();
  if (!param) return;
  char display[kParamDisplaySize] = {};
  param->FormatDisplay(param->value, false, display, true);
  std::snprintf(out, size, "%s", display);
}

bool IParameterButtonExt::Paint(IGraphics* graphics) {
  char text[kParamDisplaySize + 8];
  ReadOutText(text, sizeof text);
  // No text counts as painted, not as a failure.
  if (!*text) return true;
  IFontStyle drawn = GreyedFontStyle(textStyle, greyed);
  IBounds bounds = textBounds;
  return graphics->PaintText(&drawn, text, &bounds, false);
}
