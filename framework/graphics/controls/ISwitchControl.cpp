/*
 * Moves the value on by one image frame per press and sends it, whatever the mouse position or the
 * keys.
 */
#include "framework/graphics/controls/ISwitchControl.h"

#include "framework/graphics/core/SkinFrames.h"

ISwitchControl::ISwitchControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, int blendMode)
    : IBitmapControl(plug, x, y, paramIndex, image, blendMode) {
  doubleClickAsPress = true;
}

void ISwitchControl::HandlePress(int, int, const IMouseKeys&) {
  value = StepSwitchValue(image.frames, value);
  RefreshValue(true);
}
