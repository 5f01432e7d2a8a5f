/*
 * Turns mouse presses into a notification and a change of look. Both handlers only set value and
 * needsRedraw; Paint then picks the picture's state from value. The public constructor passes
 * parameter index -1, so the button is bound to no parameter.
 */
#include "framework/graphics/vector/IBitmapControlClickNew_SVG1.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/vector/VectorControlText.h"

IBitmapControlClickNew_SVG1::IBitmapControlClickNew_SVG1(IFxBase* plug, const IResizeLayout& layout, int paramIndex,
                                                         int32_t code, VectorArt* shape)
    : IControl(plug, layout, paramIndex, IBlendSpec(0, 1.0f)), shape(shape), code(code) {}

IBitmapControlClickNew_SVG1::IBitmapControlClickNew_SVG1(IFxBase* plug, const IBounds& bounds, int32_t code,
                                                         VectorArt* shape)
    : IBitmapControlClickNew_SVG1(plug, VectorControlLayout(bounds), -1, code, shape) {
  value = 0.0;
}

void IBitmapControlClickNew_SVG1::HandlePress(int, int, const IMouseKeys&) {
  // Code 0 is still sent. Without a plug-in the button just changes its look.
  if (code >= 0 && plug) plug->ApplyParameterChange(code);
  needsRedraw = true;
  value = 1.0;
}

void IBitmapControlClickNew_SVG1::HandleRelease(int, int, const IMouseKeys&) {
  value = 0.0;
  needsRedraw = true;
}

bool IBitmapControlClickNew_SVG1::Paint(IGraphics* graphics) { return PaintArtForValue(*this, graphics, shape); }
