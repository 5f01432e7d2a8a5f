/*
 * Turns a bound parameter into text and paints text over a filled box. ParameterDisplayText and
 * ParameterUnitLabel supply the two pieces that ComposeReadout joins, and PaintReadoutBox draws a
 * text that is already finished.
 */
#include "framework/graphics/controls/ValueReadout.h"

#include <cstdio>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"

void ParameterDisplayText(const IFxBase* plug, int paramIndex, char* out) noexcept {
  *out = '\0';
  const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  if (!param) return;
  // The text is formatted in a buffer of the parameter's own display size first, then cut while
  // being copied to the shorter out.
  char display[kParamDisplaySize] = {};
  param->FormatDisplay(param->LoadValue(), false, display, true);
  std::snprintf(out, kDisplayTextLength + 1, "%s", display);
}

const char* ParameterUnitLabel(const IFxBase* plug, int paramIndex) noexcept {
  const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  return param ? param->UnitLabel() : "";
}

void ComposeReadout(const char* display, const char* label, bool withLabel, char* out) noexcept {
  if (withLabel)
    std::snprintf(out, kReadoutTextLength + 1, "%s %s", display, label);
  else
    std::snprintf(out, kReadoutTextLength + 1, "%s", display);
}

void FormatFrequencyText(double value, char* out, int size) noexcept {
  if (size <= 0) return;
  // The limits test the value before rounding, so 99.9996 prints as 100.000 with three decimals.
  // Negative values fall under the first limit and get three decimals too.
  const char* format = value < 100.0 ? "%.3lf" : value < 1000.0 ? "%.2lf" : value < 10000.0 ? "%.1lf" : "%.0lf";
  std::snprintf(out, size, format, value);
}

bool PaintReadoutBox(IGraphics* graphics, IFontStyle* style, const char* text, const IBounds& box,
                     const IArgbColour& background, bool rounded, const IBlendSpec* blend) {
  if (rounded)
    graphics->FillRoundedBounds(background, box, blend, 2, true);
  else
    graphics->FillBounds(background, box, blend);
  // PaintText takes a pointer to changeable bounds, so the const box is copied for it. Only the
  // text's result is returned.
  IBounds textBox = box;
  return graphics->PaintText(style, text, &textBox, false);
}
