/*
 * Adds drag and wheel movement to the value and sends it, with Control alone as the fine modifier.
 */
#include "framework/graphics/controls/IKnobControlExt.h"

IKnobControlExt::IKnobControlExt(IFxBase* plug, const IBounds& bounds, int paramIndex, int32_t direction,
                                 double gearing)
    : IControl(plug, IResizeLayout::FromBounds(bounds), paramIndex, IBlendSpec(0, 1.0f)),
      direction(direction),
      gearing(gearing) {}

void IKnobControlExt::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  const double g = keys.C ? gearing * 10.0 : gearing;
  // Both axes subtract: at gearing 4, 20 pixels down on a 50-high knob, or right on a 50-wide one,
  // takes off 0.1.
  if (direction == 0)
    value -= dy / static_cast<double>(drawBounds.bottom - drawBounds.top) / g;
  else
    value -= dx / static_cast<double>(drawBounds.right - drawBounds.left) / g;
  RefreshValue(true);
}

void IKnobControlExt::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  value += delta * (keys.C ? 0.001 : 0.01);
  RefreshValue(true);
}
