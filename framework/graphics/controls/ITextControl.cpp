/*
 * Holds a text and paints it in the control's style; the two constructors differ only in placing
 * the control by plain bounds or by a layout.
 */
#include "framework/graphics/controls/ITextControl.h"

#include "framework/graphics/core/IGraphics.h"

ITextControl::ITextControl(IFxBase* plug, const IBounds& bounds, const IFontStyle& style, const char* newText)
    : IControl(plug, bounds, -1, IBlendSpec(0, 1.0f)), text(newText) {
  textStyle = style;
}

ITextControl::ITextControl(IFxBase* plug, const IResizeLayout& layout, const IFontStyle& style, const char* newText)
    : IControl(plug, layout, -1, IBlendSpec(0, 1.0f)), text(newText) {
  textStyle = style;
}

void ITextControl::SetText(const char* newText) {
  text.Set(newText);
  RefreshValue(false);
}

bool ITextControl::Paint(IGraphics* graphics) { return PaintTextIn(graphics, &textStyle); }

// Takes the style as an argument so that a derived control can draw with an adjusted copy of its
// own.
bool ITextControl::PaintTextIn(IGraphics* graphics, IFontStyle* style) {
  if (text.GetLength() == 0) return true;
  // PaintText gets a pointer to a copy, so drawBounds stays as it is.
  IBounds bounds = drawBounds;
  return graphics->PaintText(style, text.Get(), &bounds, false);
}
