#include "framework/graphics/vector/IBitmapControl_SVG1.h"

#include "framework/graphics/vector/IBitmapControlClickNew_SVG1.h"
#include "framework/graphics/vector/VectorControlText.h"

IBitmapControl_SVG1::IBitmapControl_SVG1(IFxBase* plug, const IBounds& bounds, VectorShape* shape)
    : IControl(plug, VectorControlLayout(bounds), -1, IBlendSpec(0, 1.0f)), shape(shape) {}

bool IBitmapControl_SVG1::Paint(IGraphics* graphics) { return PaintShapeForValue(*this, graphics, shape); }
