/*
 * Keeps the style as it was given and derives the drawn one from it on each rescale, so rounding
 * does not build up.
 */
#include "framework/graphics/controls/ITextControlExt.h"

#include "framework/graphics/core/SkinFrames.h"

ITextControlExt::ITextControlExt(IFxBase* plug, const IBounds& bounds, const IFontStyle& style, const char* text)
    : ITextControl(plug, IResizeLayout::FromBounds(bounds), style, text), unscaledStyle(style) {
  unscaledStyle.font = nullptr;
}

void ITextControlExt::SetScale(double newScaleX, double newScaleY) {
  IControl::SetScale(newScaleX, newScaleY);
  // The text size follows the vertical scale alone.
  textStyle = RescaleFontStyle(unscaledStyle, newScaleY);
}
