#include "framework/graphics/vector/VectorControlText.h"

#include "framework/graphics/core/IGraphics.h"

IBounds ShapeTextBox(const VectorShape* shape, const IBounds& bounds) noexcept {
  const VectorShapeStyle* reference = shape ? shape->ReferenceElement() : nullptr;
  return reference ? reference->TextBox(bounds) : bounds;
}

void PaintShapeText(IControl& control, IGraphics* graphics, const VectorShape* shape, const char* text) {
  const VectorShapeStyle* reference = shape ? shape->ReferenceElement() : nullptr;
  if (!reference || !text || !*text) return;
  control.textStyle = reference->textStyle;
  control.textStyle.font = nullptr;  // the element's fonts are not this editor's
  IBounds box = reference->TextBox(control.drawBounds);
  graphics->PaintText(&control.textStyle, text, &box);
}
