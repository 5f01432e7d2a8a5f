/*
 * Divides a control's height into title, over indicator, bar and value read-out, and gives derived
 * meters the helpers to paint them. UpdateLayout places the rectangles from drawBounds, then
 * BuildTextStyles scales the fonts and replaces the value rectangle with one that fits its text,
 * so that order must hold. Positions on the bar run from 0 at its bottom to 1 at its top.
 */
#include "framework/graphics/meters/MeterBarControl.h"

#include <algorithm>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/meters/MeterText.h"

MeterBarControl::MeterBarControl(IFxBase* plug, const IBounds& bounds)
    : IControl(plug, IResizeLayout::FromBounds(bounds), -1, IBlendSpec(0, 1.0f)) {
  UpdateLayout();
}

void MeterBarControl::SetScale(double sx, double sy) {
  IResize::SetScale(sx, sy);
  SetBounds(ComputeScaledBounds());
  UpdateLayout();
  BuildTextStyles();
}

void MeterBarControl::SetLabels(const IArgbColour& textColour, int newTitleSize, const char* newTitle, int newValueSize,
                                const char* newEmptyText) {
  titleSize = newTitleSize;
  valueSize = newValueSize;
  title.Set(newTitle);
  emptyText.Set(newEmptyText);
  titleColour = valueColour = textColour;
  peakTextColour = IArgbColour(255, 255, 255, 255);
  BuildTextStyles();
  RefreshValue(true);
}

// Offsets are fractions of the height, cut to whole pixels. A height of 1000 gives the title 0 to
// 25, the over indicator 50 to 75, the bar 90 to 955 and the value 975 to 1000.
void MeterBarControl::UpdateLayout() {
  const IBounds& b = drawBounds;
  const int h = b.Height();
  titleRect = IBounds(b.left, b.top, b.right, b.top + int(0.025 * h));
  const int overTop = b.top + int(0.05 * h);
  overRect = IBounds(b.left, overTop, b.right, overTop + int(0.025 * h));
  barRect = IBounds(b.left, b.top + int(0.0903 * h), b.right, b.bottom - int(0.0451 * h));
  valueRect = IBounds(b.left, b.bottom - int(0.025 * h), b.right, b.bottom);
}

void MeterBarControl::BuildTextStyles() {
  ft = int(titleSize * scaleY);
  fv = int(valueSize * scaleY);
  titleStyle = MeterTextStyle(ft, titleColour, kMeterAlignCentre);
  valueStyle = MeterTextStyle(fv, valueColour, kMeterAlignRight);
  peakStyle = MeterTextStyle(fv, peakTextColour, kMeterAlignRight);
  // Overrides the proportional height from UpdateLayout with the scaled text size, measured up
  // from the bottom edge.
  valueRect = IBounds(drawBounds.left, drawBounds.bottom - fv, drawBounds.right, drawBounds.bottom);
}

int MeterBarControl::BarY(double position) const noexcept {
  const int y = barRect.bottom - int(barRect.Height() * position);
  return std::clamp(y, barRect.top, barRect.bottom);
}

void MeterBarControl::FillBand(IGraphics* graphics, const IArgbColour& colour, double from, double to) {
  // The first position becomes the upper edge, so from has to be the higher of the two.
  graphics->FillBounds(colour, IBounds(barRect.left, BarY(from), barRect.right, BarY(to)), &blend);
}

void MeterBarControl::PaintTitle(IGraphics* graphics) {
  IBounds box = titleRect;
  graphics->PaintText(&titleStyle, title.Get(), &box);
}

void MeterBarControl::PaintValue(IGraphics* graphics, const char* text) {
  IBounds box = valueRect;
  graphics->PaintText(&valueStyle, text, &box);
}
