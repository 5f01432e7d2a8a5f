/*
 * Sends its command code to the plug-in on a press, and paints through the base's PaintTextIn with
 * a style that depends on the greyed state.
 */
#include "framework/graphics/controls/ITextControlClick.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/SkinFrames.h"

ITextControlClick::ITextControlClick(IFxBase* plug, const IBounds& bounds, const IFontStyle& style, const char* text,
                                     int32_t commandCode)
    : ITextControlExt(plug, bounds, style, text), commandCode(commandCode) {}

void ITextControlClick::HandlePress(int, int, const IMouseKeys&) {
  if (plug) plug->ApplyParameterChange(commandCode);
}

bool ITextControlClick::Paint(IGraphics* graphics) {
  // The greyed style is a local made anew for each paint, so the halved alpha never builds up in
  // textStyle.
  IFontStyle drawn = GreyedFontStyle(textStyle, greyed);
  return PaintTextIn(graphics, &drawn);
}
