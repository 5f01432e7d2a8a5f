#pragma once
// What the vector-drawn controls share: their layout from plain bounds, the state a value shows
// and the box of the picture's label.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/VectorArt.h"

// All four sides scale with the GUI.
inline IResizeLayout VectorControlLayout(const IBounds& bounds) noexcept { return IResizeLayout::FromBounds(bounds); }

// The state of n that a normalised value shows: the nearest of its steps, 0 for fewer than two.
int VectorStateForValue(int n, double value) noexcept;

// The box of the label's line within the bounds; the bounds themselves without a picture.
IBounds ShapeTextBox(const VectorArt* art, const IBounds& bounds) noexcept;

// The picture in the state of the control's value, in its drawing bounds with its blend; nothing
// without a picture. Always true.
bool PaintArtForValue(const IControl& control, IGraphics* graphics, VectorArt* art);
