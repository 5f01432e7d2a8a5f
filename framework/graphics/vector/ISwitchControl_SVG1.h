#pragma once
// A vector-drawn switch: each press steps the value to the shape's next state, after the last
// back to the first, and sends it.
#include "framework/graphics/vector/IBitmapControlClickNew_SVG1.h"

class ISwitchControl_SVG1 : public IBitmapControlClickNew_SVG1 {
 public:
  ISwitchControl_SVG1(IFxBase* plug, const IBounds& bounds, int paramIndex, VectorArt* shape);
  ISwitchControl_SVG1(IFxBase* plug, const IResizeLayout& layout, int paramIndex, VectorArt* shape);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int, int, const IMouseKeys&) override {}
};
