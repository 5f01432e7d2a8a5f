/*
 * Adds drag and wheel movement to the value and sends the result on each event.
 */
#include "framework/graphics/controls/IKnobControl.h"

IKnobControl::IKnobControl(IFxBase* plug, const IBounds& bounds, int paramIndex, int32_t direction, double gearing)
    : IControl(plug, bounds, paramIndex, IBlendSpec(0, 1.0f)), direction(direction), gearing(gearing) {}

void IKnobControl::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  const double g = keys.C || keys.S ? gearing * 10.0 : gearing;
  // Top minus bottom is negative, so an upward drag raises the value: 20 up on a 50-high knob at
  // gearing 4 adds 0.1, or 0.01 with a modifier.
  if (direction == 0)
    value += dy / static_cast<double>(drawBounds.top - drawBounds.bottom) / g;
  else
    value += dx / static_cast<double>(drawBounds.right - drawBounds.left) / g;
  RefreshValue(true);
}

void IKnobControl::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  value += delta * (keys.C || keys.S ? 0.001 : 0.01);
  RefreshValue(true);
}
