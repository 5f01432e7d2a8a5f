/*
 * Steps the value one frame on with StepSwitchValue on a press, asks for a repaint and reports the
 * value to the plug-in directly rather than through RefreshValue.
 */
#include "framework/graphics/controls/ISwitchControl_Layout.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/SkinFrames.h"

ISwitchControl_Layout::ISwitchControl_Layout(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image)
    : IBitmapControlExt(plug, x, y, paramIndex, image, 0) {}

void ISwitchControl_Layout::HandlePress(int, int, const IMouseKeys&) {
  value = StepSwitchValue(image.frames, value);
  needsRedraw = true;
  if (plug) plug->SetParameterFromGUI(paramIndex, value);
}
