/*
 * Small helpers that tie a control's value and bounds to its picture, each with a fallback for a
 * missing one.
 */
#include "framework/graphics/vector/VectorControlText.h"

#include <algorithm>

int VectorStateForValue(int n, double value) noexcept {
  if (n < 2) return 0;
  // Adding 0.5 rounds: n = 4 and 0.4 give 1.7, state 1.
  return std::clamp(static_cast<int>((n - 1) * value + 0.5), 0, n - 1);
}

IBounds ShapeTextBox(const VectorArt* art, const IBounds& bounds) noexcept {
  return art ? art->TextBox(bounds) : bounds;
}

bool PaintArtForValue(const IControl& control, IGraphics* graphics, VectorArt* art) {
  if (art) art->Draw(graphics, control.drawBounds, VectorStateForValue(art->StateCount(), control.value), &control.blend);
  return true;
}
