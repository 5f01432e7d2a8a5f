/*
 * Draws a picture in the state that fits the control's value, through PaintArtForValue. The
 * constructor taking bounds wraps them in a layout and passes index -1, for no parameter.
 */
#include "framework/graphics/vector/IBitmapControl_SVG1.h"

#include "framework/graphics/vector/VectorControlText.h"

IBitmapControl_SVG1::IBitmapControl_SVG1(IFxBase* plug, const IBounds& bounds, VectorArt* shape)
    : IBitmapControl_SVG1(plug, VectorControlLayout(bounds), -1, shape) {}

IBitmapControl_SVG1::IBitmapControl_SVG1(IFxBase* plug, const IResizeLayout& layout, int paramIndex, VectorArt* shape)
    : IControl(plug, layout, paramIndex, IBlendSpec(0, 1.0f)), shape(shape) {}

bool IBitmapControl_SVG1::Paint(IGraphics* graphics) { return PaintArtForValue(*this, graphics, shape); }
