/*
 * Paints the read-out text first and then hands over to the base fader, so the handle ends up on
 * top.
 */
#include "products/Corvith/controls/IFaderControlText_Mod.h"

#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/core/IGraphics.h"

bool IFaderControlText_Mod::Paint(IGraphics* graphics) {
  char text[kReadoutTextLength + 1];
  ReadoutText(text);
  if (*text) {
    IBounds box = textBounds;
    graphics->PaintText(&textStyle, text, &box, false);
  }
  return IFaderControl_New::Paint(graphics);
}
