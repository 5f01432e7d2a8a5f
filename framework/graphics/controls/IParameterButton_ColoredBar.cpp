/*
 * Draws a parameter's value as text over a background image, with an optional bar growing from the
 * left edge, and hides the cursor between a plain press and its release. Paint takes its text from
 * the virtual ReadOutText, so a derived class can change the wording and keep the drawing. The
 * unscaled copies made in the constructor are the source for each change of scale.
 */
#include "framework/graphics/controls/IParameterButton_ColoredBar.h"

#include <cstdio>
#include <cstring>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

namespace {

IFontStyle InVerdana(const IFontStyle& style) {
  // Works on a copy, so the caller's style keeps its face; font is cleared so that the copy does
  // not carry on a font pointer that came with the former face.
  IFontStyle copy = style;
  std::snprintf(copy.face, sizeof copy.face, "%s", "Verdana");
  copy.font = nullptr;
  return copy;
}

}  // namespace

IParameterButton_ColoredBar::IParameterButton_ColoredBar(IFxBase* plug, int x, int y, int paramIndex,
                                                         const ISkinImage& background, const IFontStyle& style,
                                                         const IArgbColour& barColour, bool showBar, bool compact,
                                                         bool ratioText, bool horizontal, double gearing)
    : IParameterButtonExt(plug, ImageFrameBounds(x, y, background), paramIndex, InVerdana(style), horizontal ? 1 : 0,
                          gearing * 5.0),
      background(background),
      unscaledBackground(background),
      ratioText(ratioText),
      showBar(showBar),
      barColour(barColour) {
  const IBounds& b = drawBounds;
  // In a frame 30 pixels high the compact text box is 18 high and the normal one 10; both sit one
  // pixel above the middle.
  textBounds = compact ? IBounds(b.left + 2, b.top + 5, b.right - 2, b.bottom - 7)
                       : IBounds(b.left + 2, b.top + 9, b.right - 2, b.bottom - 11);
  barBounds = IBounds(b.left + 8, b.top + 10, b.right - 8, b.bottom - 10);
  // Must follow the two assignments above. SetScale derives the bar from its copy, so a later
  // change to barBounds alone is lost at the next change of scale.
  unscaledTextBounds = textBounds;
  unscaledBarBounds = barBounds;
}

void IParameterButton_ColoredBar::SetScale(double newScaleX, double newScaleY) {
  IParameterButtonExt::SetScale(newScaleX, newScaleY);
  IGraphics* graphics = plug ? plug->editor : nullptr;
  // Rescaling the unscaled image, not the current one, keeps quality from dropping with each
  // change of scale.
  background = RescaleSkinImage(graphics, unscaledBackground, newScaleX, newScaleY);
  barBounds = ScaleBoundsByGui(graphics, unscaledBarBounds);
}

void IParameterButton_ColoredBar::HandlePress(int x, int y, const IMouseKeys& keys) {
  if (!keys.A && !keys.R && plug && plug->editor) plug->editor->HideCursor();
  PressValueControl(*this, x, y, keys, entryBounds);
}

void IParameterButton_ColoredBar::HandleRelease(int, int, const IMouseKeys&) {
  // Runs on each release, also after an Alt or right press that hid nothing.
  if (plug && plug->editor) plug->editor->ShowCursor();
}

void IParameterButton_ColoredBar::ReadOutText(char* out, int size) const {
  IParameterButtonExt::ReadOutText(out, size);
  const IParamValue* param = Parameter();
  // An empty text stays empty, so the suffix does not appear on its own and Paint can still tell
  // that there is nothing to show.
  if (!ratioText || !param || !*out) return;
  // At the maximum "inf" replaces the whole text; below it "4" becomes "4 : 1". The count given to
  // strncat leaves room for the terminator: with a size of 10 and 7 characters in place, at most 2
  // are added.
  if (param->value >= param->maximum)
    std::snprintf(out, size, "%s", "inf");
  else
    std::strncat(out, " : 1", size - std::strlen(out) - 1);
}

bool IParameterButton_ColoredBar::Paint(IGraphics* graphics) {
  graphics->PaintImage(background, drawBounds, 0, 0, &blend);
  if (greyed && OnlyBackgroundWhenGreyed()) return true;
  char text[kParamDisplaySize + 8];
  ReadOutText(text, sizeof text);
  // Without a text the bar is left out too, not just the text.
  if (!*text) return true;
  if (showBar) {
    // A value of 0.25 on a bar 80 pixels wide fills 20; a width that truncates to 0 draws nothing.
    const int width = static_cast<int>(barBounds.Width() * value);
    IArgbColour colour = barColour;
    if (greyed) colour.A = kGreyedAlpha;
    if (width > 0)
      graphics->FillBounds(colour, IBounds(barBounds.left, barBounds.top, barBounds.left + width, barBounds.bottom),
                           &blend);
  }
  IFontStyle drawn = textStyle;
  if (greyed) drawn.colour.A = kGreyedAlpha;
  IBounds box = textBounds;
  graphics->PaintText(&drawn, text, &box, false);
  return true;
}
