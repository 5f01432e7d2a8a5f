#pragma once
// What the vector-drawn controls share: their layout from plain bounds and the texts they draw
// in the style of their shape's reference element (element 0 of its last layer).
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/VectorShape.h"

// All four sides scale with the GUI.
inline IResizeLayout VectorControlLayout(const IBounds& bounds) noexcept { return IResizeLayout::FromBounds(bounds); }

// The bounds narrowed to the line the reference element's text sits on; the bounds themselves
// for a shape without one.
IBounds ShapeTextBox(const VectorShape* shape, const IBounds& bounds) noexcept;

// Copies the reference element's text style into the control's own and draws the text with it
// in the text box of the control's bounds. Nothing for an empty text or a shape without one.
void PaintShapeText(IControl& control, IGraphics* graphics, const VectorShape* shape, const char* text);
