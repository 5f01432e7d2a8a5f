#include "framework/graphics/controls/IBitmapOverlayControl_New.h"

#include "framework/graphics/core/IGraphics.h"

IBitmapOverlayControl_New::IBitmapOverlayControl_New(IFxBase* plug, int x, int y, const ISkinImage& image,
                                                     const char* newText, const IFontStyle& style,
                                                     const IBounds& hiddenHitBounds, const IBounds& textBounds)
    : IOverlaySwitchControl(plug, x, y, -1, image, hiddenHitBounds), text(newText), textBounds(textBounds) {
  textStyle = style;
  // Closed from the start: an editor clicked before its first paint must not find the whole
  // window covered by the overlay.
  hitBounds = hiddenHitBounds;
}

bool IBitmapOverlayControl_New::Paint(IGraphics* graphics) {
  if (!IOverlaySwitchControl::Paint(graphics)) return false;
  if (value < 0.5 || text.GetLength() == 0) return true;
  IBounds bounds = textBounds;
  return graphics->PaintText(&textStyle, text.Get(), &bounds, false);
}
