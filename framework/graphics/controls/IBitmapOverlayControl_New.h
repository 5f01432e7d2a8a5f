#pragma once
// An overlay with a line of text: while off it draws nothing and takes clicks only in its small
// hidden-state rectangle; a click there turns it on, and it then covers its whole image, drawn
// with the text in its rectangle, until the next click anywhere on it turns it off again.
#include "framework/core/HeapString.h"
#include "framework/graphics/controls/IOverlaySwitchControl.h"

class IBitmapOverlayControl_New : public IOverlaySwitchControl {
 public:
  IBitmapOverlayControl_New(IFxBase* plug, int x, int y, const ISkinImage& image, const char* text,
                            const IFontStyle& style, const IBounds& hiddenHitBounds, const IBounds& textBounds);

  bool Paint(IGraphics* graphics) override;

  HeapString text;
  IBounds textBounds;
};
