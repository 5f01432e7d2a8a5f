#pragma once
// A vector-drawn push button: a press sends its notification code (none when negative) and
// shows the pressed look (value 1) until the release.
#include <cstdint>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/VectorArt.h"

class IBitmapControlClickNew_SVG1 : public IControl {
 public:
  IBitmapControlClickNew_SVG1(IFxBase* plug, const IBounds& bounds, int32_t code, VectorArt* shape);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  VectorArt* shape;  // not owned
  int32_t code;

 protected:
  IBitmapControlClickNew_SVG1(IFxBase* plug, const IResizeLayout& layout, int paramIndex, int32_t code,
                              VectorArt* shape);
};
