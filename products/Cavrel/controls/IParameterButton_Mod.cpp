/*
 * Gives PressValueControl the button's full drawBounds as the value entry's area.
 */
#include "products/Cavrel/controls/IParameterButton_Mod.h"

#include "framework/graphics/controls/ValueGestures.h"

void IParameterButton_Mod::HandlePress(int x, int y, const IMouseKeys& keys) {
  PressValueControl(*this, x, y, keys, drawBounds);
}
