#pragma once
// A text shown as its picture shows its label: a shape's reference element draws the text alone
// in its style, a picture whose label is part of it draws itself whole with the text. An empty
// text draws nothing at all.
#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/VectorArt.h"

class ITextControl_SVG1 : public IControl {
 public:
  ITextControl_SVG1(IFxBase* plug, const IBounds& bounds, VectorArt* shape, const char* text);
  ITextControl_SVG1(IFxBase* plug, const IResizeLayout& layout, VectorArt* shape, const char* text);

  void HandleRelease(int, int, const IMouseKeys&) override {}
  void HandleDrag(int, int, int, int, const IMouseKeys&) override {}
  void HandleWheel(int, int, const IMouseKeys&, int) override {}
  bool Paint(IGraphics* graphics) override;
  void SetText(const char* text) override { SetTextIfChanged(text); }

  // Replaces the text and redraws, only when it differs.
  void SetTextIfChanged(const char* text);

  VectorArt* shape;  // not owned
  HeapString text;
};
