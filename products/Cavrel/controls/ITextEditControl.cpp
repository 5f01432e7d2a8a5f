/*
 * Shows a text, opens it for typing on a press and takes the confirmed text back in
 * AcceptTextEntry. SetText is the silent way in, without a parameter edit.
 */
#include "products/Cavrel/controls/ITextEditControl.h"

#include <cstring>

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

ITextEditControl::ITextEditControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const IFontStyle& style,
                                   const char* initialText)
    : IControl(plug, IResizeLayout::FromBounds(bounds), paramIndex), text(initialText), unscaledStyle(style) {
  textStyle = style;
  unscaledStyle.font = nullptr;
  entryLengthLimit = kEntryLengthLimit;
}

void ITextEditControl::SetScale(double newScaleX, double newScaleY) {
  IControl::SetScale(newScaleX, newScaleY);
  // Scaled from the unscaled style each time, so repeated rescales do not compound.
  textStyle = RescaleFontStyle(unscaledStyle, newScaleY);
}

void ITextEditControl::HandlePress(int, int, const IMouseKeys&) {
  if (IGraphics* graphics = plug ? plug->editor : nullptr)
    graphics->OpenTextEntry(this, &textStyle, drawBounds, text.Get(), nullptr);
}

bool ITextEditControl::Paint(IGraphics* graphics) {
  graphics->FillBounds(IArgbColour(16, 255, 255, 255), drawBounds, &blend);
  // An empty text leaves just the field.
  if (text.GetLength() == 0) return true;
  IBounds bounds = drawBounds;
  return graphics->PaintText(&textStyle, text.Get(), &bounds);
}

void ITextEditControl::AcceptTextEntry(const char* typed) {
  // Set before the parameter is sent, because the plug-in may read CopyText while it handles the
  // change.
  text.Set(typed);
  RefreshValue(true);
}

void ITextEditControl::SetText(const char* newText) {
  // Null counts as empty, and an equal text causes no redraw.
  if (std::strcmp(newText ? newText : "", text.Get()) == 0) return;
  RefreshValue(false);
  text.Set(newText);
}
