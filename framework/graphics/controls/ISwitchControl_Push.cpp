/*
 * Sends 1 on the press and leaves the way back to IDragButton's shared momentary release.
 */
#include "framework/graphics/controls/ISwitchControl_Push.h"

#include "framework/graphics/controls/IDragButton.h"

void ISwitchControl_Push::HandlePress(int, int, const IMouseKeys&) {
  value = 1.0;
  RefreshValue(true);
}

void ISwitchControl_Push::HandleRelease(int, int, const IMouseKeys&) { IDragButton::ReleaseMomentary(*this); }
