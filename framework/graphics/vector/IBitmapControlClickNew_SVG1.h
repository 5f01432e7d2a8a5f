#pragma once
// A vector-drawn push button: a press sends its notification code (none when negative) and
// shows the pressed look (value 1) until the release.
#include <cstdint>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/VectorShape.h"

class IBitmapControlClickNew_SVG1 : public IControl {
 public:
  IBitmapControlClickNew_SVG1(IFxBase* plug, const IBounds& bounds, int32_t code, VectorShape* shape);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  VectorShape* shape;  // not owned
  int32_t code;

 protected:
  IBitmapControlClickNew_SVG1(IFxBase* plug, const IBounds& bounds, int paramIndex, int32_t code, VectorShape* shape);
};

// The shape in the state of the control's value; nothing without a shape.
bool PaintShapeForValue(const IControl& control, IGraphics* graphics, const VectorShape* shape);
