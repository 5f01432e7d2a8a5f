/*
 * Holds its value at 1 from press to release and sends its command at the press.
 */
#include "framework/graphics/controls/IClickControl.h"

#include "framework/core/IFxBase.h"

IClickControl::IClickControl(IFxBase* plug, int x, int y, int32_t commandCode, const ISkinImage& image)
    : IBitmapControlExt(plug, x, y, image, 0), commandCode(commandCode) {}

void IClickControl::HandlePress(int, int, const IMouseKeys&) {
  value = 1.0;
  // Sent after the value is set, so the plug-in finds the button already pressed.
  if (commandCode >= 0 && plug) plug->ApplyParameterChange(commandCode);
  RefreshValue(true);
}

void IClickControl::HandleRelease(int, int, const IMouseKeys&) {
  value = 0.0;
  RefreshValue(false);
}

void IClickControl::HandleDoubleClick(int, int, const IMouseKeys&) {}
