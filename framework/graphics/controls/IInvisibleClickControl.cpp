/*
 * Turns a press on an undrawn area into a parameter-change call carrying the command code; the
 * control has parameter index -1, and without a plug-in a press does nothing.
 */
#include "framework/graphics/controls/IInvisibleClickControl.h"

#include "framework/core/IFxBase.h"

IInvisibleClickControl::IInvisibleClickControl(IFxBase* plug, const IBounds& bounds, int32_t commandCode)
    : IControl(plug, IResizeLayout::FromBounds(bounds), -1, IBlendSpec(0, 1.0f)), commandCode(commandCode) {}

void IInvisibleClickControl::HandlePress(int, int, const IMouseKeys&) {
  if (commandCode >= 0 && plug) plug->ApplyParameterChange(commandCode);
}

void IInvisibleClickControl::HandleDoubleClick(int, int, const IMouseKeys&) {}

bool IInvisibleClickControl::Paint(IGraphics*) { return true; }
