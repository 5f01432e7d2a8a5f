#pragma once
// A text label placed by bounds, drawn in the control's text style; an empty text draws nothing.
// It keeps its place and style on a GUI rescale.
#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"

class ITextControl : public IControl {
 public:
  ITextControl(IFxBase* plug, const IBounds& bounds, const IFontStyle& style, const char* text);

  void SetText(const char* text) override;
  bool Paint(IGraphics* graphics) override;

  HeapString text;

 protected:
  // For the extended text controls: placed by the layout of the bounds.
  ITextControl(IFxBase* plug, const IResizeLayout& layout, const IFontStyle& style, const char* text);
  bool PaintTextIn(IGraphics* graphics, IFontStyle* style);
};
