#include "framework/graphics/vector/ITextControl_SVG1.h"

#include <cstring>

#include "framework/graphics/vector/VectorControlText.h"

ITextControl_SVG1::ITextControl_SVG1(IFxBase* plug, const IBounds& bounds, VectorShape* shape, const char* text)
    : IControl(plug, VectorControlLayout(bounds), -1, IBlendSpec(0, 1.0f)), shape(shape), text(text) {}

bool ITextControl_SVG1::Paint(IGraphics* graphics) {
  PaintShapeText(*this, graphics, shape, text.Get());
  return true;
}

void ITextControl_SVG1::SetTextIfChanged(const char* newText) {
  if (std::strcmp(text.Get(), newText ? newText : "") == 0) return;
  RefreshValue(true);
  text.Set(newText);
}
