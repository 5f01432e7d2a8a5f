/*
 * Holds a text and passes it to the shape's DrawLabel at each paint, so the shape decides its
 * style and place; without a shape nothing is drawn.
 */
#include "framework/graphics/vector/ITextControl_SVG1.h"

#include <cstring>

#include "framework/graphics/vector/VectorControlText.h"

ITextControl_SVG1::ITextControl_SVG1(IFxBase* plug, const IBounds& bounds, VectorArt* shape, const char* text)
    : ITextControl_SVG1(plug, VectorControlLayout(bounds), shape, text) {}

ITextControl_SVG1::ITextControl_SVG1(IFxBase* plug, const IResizeLayout& layout, VectorArt* shape, const char* text)
    : IControl(plug, layout, -1, IBlendSpec(0, 1.0f)), shape(shape), text(text) {}

bool ITextControl_SVG1::Paint(IGraphics* graphics) {
  if (shape) shape->DrawLabel(graphics, *this, text.Get());
  return true;
}

void ITextControl_SVG1::SetTextIfChanged(const char* newText) {
  // Null counts as the empty text, so null over an empty text changes nothing.
  if (std::strcmp(text.Get(), newText ? newText : "") == 0) return;
  RefreshValue(true);
  text.Set(newText);
}
