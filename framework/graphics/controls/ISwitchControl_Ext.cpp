/*
 * Moves the value on by one image frame per press and sends it; the image's frame count sets the
 * number of positions.
 */
#include "framework/graphics/controls/ISwitchControl_Ext.h"

#include "framework/graphics/core/SkinFrames.h"

ISwitchControl_Ext::ISwitchControl_Ext(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                       int blendMode)
    : IBitmapControlExt(plug, x, y, paramIndex, image, blendMode) {}

void ISwitchControl_Ext::HandlePress(int, int, const IMouseKeys&) {
  value = StepSwitchValue(image.frames, value);
  RefreshValue(true);
}

// The empty override keeps the second click of a double click from moving the switch.
void ISwitchControl_Ext::HandleDoubleClick(int, int, const IMouseKeys&) {}
