/*
 * Flips a parameter between exactly 0 and 1 on each press and sends it, so an in-between value
 * such as 0.7 becomes 0.
 */
#include "framework/graphics/controls/IInvisibleSwitchControl.h"

IInvisibleSwitchControl::IInvisibleSwitchControl(IFxBase* plug, const IBounds& bounds, int paramIndex)
    : IControl(plug, bounds, paramIndex, IBlendSpec(1, 1.0f)) {
  valueEntryDisabled = true;
}

void IInvisibleSwitchControl::HandlePress(int, int, const IMouseKeys&) {
  value = value < 0.5 ? 1.0 : 0.0;
  RefreshValue(true);
}

bool IInvisibleSwitchControl::Paint(IGraphics*) { return true; }
