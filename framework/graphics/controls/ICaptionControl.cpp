/*
 * Rebuilds its text from the bound parameter at each paint and leaves the drawing to the text
 * control, so the text is as recent as the last paint.
 */
#include "framework/graphics/controls/ICaptionControl.h"

#include "framework/core/IFxBase.h"

ICaptionControl::ICaptionControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const IFontStyle& style,
                                 bool showLabel)
    : ITextControl(plug, bounds, style, ""), showLabel(showLabel) {
  // The base constructor called above gets no index, so it is set here; the argument hides the
  // member, hence this->.
  this->paramIndex = paramIndex;
}

void ICaptionControl::HandlePress(int, int, const IMouseKeys& keys) {
  if (keys.L || keys.R) PromptParameterEntry();
}

void ICaptionControl::HandleDoubleClick(int, int, const IMouseKeys&) { PromptParameterEntry(); }

bool ICaptionControl::Paint(IGraphics* graphics) {
  const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  if (!param) return true;
  char display[kParamDisplaySize] = {};
  param->FormatDisplay(param->LoadValue(), false, display, true);
  // Replaces the previous text, so labels do not pile up from paint to paint.
  text.Set(display);
  if (showLabel) {
    text.Append(" ");
    text.Append(param->UnitLabel());
  }
  return ITextControl::Paint(graphics);
}
