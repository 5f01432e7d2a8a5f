/*
 * Ties a parameter to a one-pixel control hidden from construction on; its press and double-click
 * handlers are empty, so the mouse cannot change the value through it.
 */
#include "framework/graphics/controls/IHiddenParameterControl.h"

IHiddenParameterControl::IHiddenParameterControl(IFxBase* plug, int paramIndex)
    : IControl(plug, IResizeLayout::FromBounds(IBounds(0, 0, 1, 1)), paramIndex, IBlendSpec(0, 1.0f)) {
  SetHidden(true);
}

void IHiddenParameterControl::HandlePress(int, int, const IMouseKeys&) {}
void IHiddenParameterControl::HandleDoubleClick(int, int, const IMouseKeys&) {}
bool IHiddenParameterControl::Paint(IGraphics*) { return true; }
