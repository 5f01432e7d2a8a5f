#pragma once
// A file selector with a vector-drawn face: the shape's state 1 while the dialog is open.
#include "framework/graphics/menus/IFileSelectorBase.h"
#include "framework/graphics/vector/VectorShape.h"

class IFileSelectorControl_SVG : public IFileSelectorBase {
 public:
  IFileSelectorControl_SVG(IFxBase* plug, const IBounds& bounds, int32_t notifyAfter, VectorShape* shape,
                           int32_t dialogMode, const char* folder, const char* extension);

  bool Paint(IGraphics* graphics) override;

  VectorShape* shape;  // not owned
};
