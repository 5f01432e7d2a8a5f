#pragma once
// A text label in the style of its shape's reference element; the shape itself is not drawn.
#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/VectorShape.h"

class ITextControl_SVG1 : public IControl {
 public:
  ITextControl_SVG1(IFxBase* plug, const IBounds& bounds, VectorShape* shape, const char* text);

  void HandleRelease(int, int, const IMouseKeys&) override {}
  void HandleDrag(int, int, int, int, const IMouseKeys&) override {}
  void HandleWheel(int, int, const IMouseKeys&, int) override {}
  bool Paint(IGraphics* graphics) override;
  void SetText(const char* text) override { SetTextIfChanged(text); }

  // Replaces the text and redraws, only when it differs.
  void SetTextIfChanged(const char* text);

  VectorShape* shape;  // not owned
  HeapString text;
};
