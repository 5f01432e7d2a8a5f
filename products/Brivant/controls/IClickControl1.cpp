/*
 * Passes a fixed code to the plug-in on a press and is bound to no parameter (index -1); a
 * negative code only refreshes the control.
 */
#include "products/Brivant/controls/IClickControl1.h"

#include "framework/core/IFxBase.h"

IClickControl1::IClickControl1(IFxBase* plug, int x, int y, int32_t clickCode, const ISkinImage& image)
    : IBitmapControlExt(plug, x, y, -1, image), clickCode(clickCode) {}

void IClickControl1::HandlePress(int, int, const IMouseKeys&) {
  if (clickCode >= 0 && plug) plug->ApplyParameterChange(clickCode);
  RefreshValue(false);
}

void IClickControl1::HandleRelease(int, int, const IMouseKeys&) { RefreshValue(false); }
