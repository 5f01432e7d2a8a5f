/*
 * Stores the click code as the parameter index and reports it to the plug-in on a press; a text is
 * replaced when it or its colour differs.
 */
#include "products/Fennick/controls/ITextControl1.h"

#include <cstring>

#include "framework/core/IFxBase.h"

ITextControl1::ITextControl1(IFxBase* plug, const IBounds& bounds, int32_t clickCode, const IFontStyle& style,
                             const char* newText)
    : ITextControl(plug, bounds, style, newText) {
  paramIndex = clickCode;
}

void ITextControl1::HandlePress(int, int, const IMouseKeys&) {
  // A press without a plug-in attached does nothing.
  if (paramIndex >= 0 && plug) plug->ApplyParameterChange(paramIndex);
}

void ITextControl1::ShowText(const char* newText, const IArgbColour& colour) {
  if (textStyle.colour == colour && std::strcmp(text.Get(), newText) == 0) return;
  textStyle.colour = colour;
  SetText(newText);
}
