/*
 * Reports vertical drags and wheel turns to the plug-in through one command code, while press and
 * release only switch the value between 1 and 0. The movement and its flag are set before the
 * command is sent and the flag drops right after, so the plug-in must read them during the call.
 */
#include "framework/graphics/controls/IDragButton.h"

#include "framework/core/IFxBase.h"

IDragButton::IDragButton(IFxBase* plug, int x, int y, int32_t commandCode, const ISkinImage& image, int blendMode)
    : IBitmapControlExt(plug, x, y, image, blendMode), commandCode(commandCode) {}

void IDragButton::ReleaseMomentary(IControl& control) {
  control.value = 0.0;
  control.RefreshValue(true);
}

void IDragButton::HandlePress(int, int, const IMouseKeys&) {
  value = 1.0;
  RefreshValue(true);
}

void IDragButton::HandleRelease(int, int, const IMouseKeys&) { ReleaseMomentary(*this); }

void IDragButton::HandleDrag(int, int, int, int dy, const IMouseKeys&) {
  dragging = true;
  movement = dy;
  if (plug) plug->ApplyParameterChange(commandCode);
  dragging = false;
}

void IDragButton::HandleWheel(int, int, const IMouseKeys&, int delta) {
  wheeling = true;
  // Drag and wheel share this field; the raised flag tells which of them filled it.
  movement = delta;
  if (plug) plug->ApplyParameterChange(commandCode);
  wheeling = false;
}
