#pragma once
// A vector-drawn indicator: the picture in the state of the value the product sets (or of the
// bound parameter's); it takes no mouse action of its own.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/VectorArt.h"

class IBitmapControl_SVG1 : public IControl {
 public:
  IBitmapControl_SVG1(IFxBase* plug, const IBounds& bounds, VectorArt* shape);
  IBitmapControl_SVG1(IFxBase* plug, const IResizeLayout& layout, int paramIndex, VectorArt* shape);

  void HandleRelease(int, int, const IMouseKeys&) override {}
  bool Paint(IGraphics* graphics) override;

  VectorArt* shape;  // not owned
};
