/*
 * Fills its bounds with one colour through the given blend; the parameter index of -1 ties it to
 * no parameter.
 */
#include "framework/graphics/controls/IPanelControl.h"

#include "framework/graphics/core/IGraphics.h"

IPanelControl::IPanelControl(IFxBase* plug, const IBounds& bounds, const IArgbColour& colour, const IBlendSpec& blend)
    : IControl(plug, bounds, -1, blend), colour(colour) {}

bool IPanelControl::Paint(IGraphics* graphics) {
  graphics->FillBounds(colour, drawBounds, &blend);
  return true;
}
