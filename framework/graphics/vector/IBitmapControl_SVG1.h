#pragma once
// A vector-drawn indicator: the shape in the state of the value the product sets; it takes no
// mouse action of its own.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/VectorShape.h"

class IBitmapControl_SVG1 : public IControl {
 public:
  IBitmapControl_SVG1(IFxBase* plug, const IBounds& bounds, VectorShape* shape);

  void HandleRelease(int, int, const IMouseKeys&) override {}
  bool Paint(IGraphics* graphics) override;

  VectorShape* shape;  // not owned
};
