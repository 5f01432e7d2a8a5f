/*
 * Stores the scales and resolves the layout afresh on each call, caching no bounds.
 */
#include "framework/graphics/core/IResize.h"

void IResize::SetScale(double newScaleX, double newScaleY) {
  scaleX = newScaleX;
  scaleY = newScaleY;
}

IBounds IResize::ComputeScaledBounds() const noexcept { return layout.Resolve(refWidth, refHeight, scaleX, scaleY); }
