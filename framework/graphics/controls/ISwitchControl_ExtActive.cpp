/*
 * Paints a switch with a label over it, choosing the text style by the frame shown, and treats a
 * double click as one more press. SetScale derives the styles that Paint uses from two reference
 * styles, which stay as the constructor received them.
 */
#include "framework/graphics/controls/ISwitchControl_ExtActive.h"

#include <cstdio>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

ISwitchControl_ExtActive::ISwitchControl_ExtActive(IFxBase* plug, int x, int y, int paramIndex,
                                                   const ISkinImage& image, const IFontStyle& onStyle,
                                                   const IFontStyle& offStyle, const char* label, int blendMode)
    : ISwitchControl_Ext(plug, x, y, paramIndex, image, blendMode),
      offStyle(offStyle),
      offReferenceStyle(offStyle),
      onReferenceStyle(onStyle) {
  textStyle = onStyle;
  // A null label becomes an empty text.
  std::snprintf(this->label, sizeof this->label, "%s", label ? label : "");
}

void ISwitchControl_ExtActive::SetScale(double newScaleX, double newScaleY) {
  ISwitchControl_Ext::SetScale(newScaleX, newScaleY);
  // Only the vertical scale sizes the text, and starting from the reference style keeps rounding
  // from adding up.
  textStyle = RescaleFontStyle(onReferenceStyle, newScaleY);
  offStyle = RescaleFontStyle(offReferenceStyle, newScaleY);
}

// HandlePress is virtual, so a derived class's own press handling runs on a double click too.
void ISwitchControl_ExtActive::HandleDoubleClick(int x, int y, const IMouseKeys& keys) { HandlePress(x, y, keys); }

bool ISwitchControl_ExtActive::Paint(IGraphics* graphics) {
  const int frame = FrameFromValue(image.frames, value);
  graphics->PaintImageFrame(image, drawBounds, frame, &blend);
  // PaintText gets a pointer to a copy, so it cannot alter drawBounds.
  IBounds place = drawBounds;
  graphics->PaintText(frame == 1 ? &offStyle : &textStyle, label, &place);
  return true;
}
