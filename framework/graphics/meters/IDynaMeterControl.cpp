/*
 * Draws either the span between two levels or a band centred on a reference level, over a faint
 * track of the whole bar. SetRange fixes the scale and clears the values; the owner then writes
 * the values, mode and visible flag, and Paint picks the drawing from them. Levels are stored with
 * the offset still in them: LevelPosition takes it off for drawing, and the level labels subtract
 * it themselves.
 */
#include "framework/graphics/meters/IDynaMeterControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/InterpolateColour.h"
#include "framework/graphics/meters/LevelScale.h"

IDynaMeterControl::IDynaMeterControl(IFxBase* plug, const IBounds& bounds) : MeterBarControl(plug, bounds) {
  const IArgbColour black, grey(255, 127, 127, 127);
  SetLabels(black, 11, "xxx", 9, "---");
  SetRange(0.0, 6.0, -60.0, grey, grey, grey, grey);
}

void IDynaMeterControl::SetRange(double newOffset, double newTop, double newBottom, const IArgbColour& guide,
                                 const IArgbColour& main, const IArgbColour& high, const IArgbColour& low) {
  offset = newOffset;
  // The ends are rounded to whole numbers after the offset is taken off. With offset -23, a top of
  // -14 becomes 9 and a bottom of -41 becomes -18, a range of 27.
  top = std::floor(newTop - offset + 0.5);
  bottom = std::floor(newBottom - offset + 0.5);
  range = top - bottom;
  guideColour = guide;
  mainColour = faintMainColour = main;
  faintMainColour.A = 32;
  highColour = high;
  lowColour = low;
  valueA = valueB = nominalWidth = reference = 0.0;
  mode = kRange;
  RefreshValue(true);
}

double IDynaMeterControl::LevelPosition(double v) const noexcept {
  // On a scale from -18 to 9 with offset -23, level -23 lies at 18 / 27, about 0.67. Levels beyond
  // the ends stick to them, and ends rounded to the same number give 0 instead of a division by
  // zero.
  return range != 0.0 ? std::clamp((v - bottom - offset) / range, 0.0, 1.0) : 0.0;
}

void IDynaMeterControl::PaintRange(IGraphics* g) {
  const double lo = valueA, hi = valueB;
  if (hi - lo > 0.0) {
    const int yHi = BarY(LevelPosition(hi)), yLo = BarY(LevelPosition(lo));
    g->FillBounds(mainColour, IBounds(barRect.left, yHi, barRect.right, yLo), &blend);
    char text[32];
    FormatLevelText(hi - offset, text, sizeof text);
    // The upper label hangs from the bar's top edge and the lower one stands on its bottom edge.
    IBounds top(barRect.left, yHi, barRect.right, yHi + fv);
    g->PaintText(&peakStyle, text, &top);
    FormatLevelText(lo - offset, text, sizeof text);
    IBounds bottom(barRect.left, yLo - fv, barRect.right, yLo);
    g->PaintText(&peakStyle, text, &bottom);
  }
}

void IDynaMeterControl::PaintRatioBand(IGraphics* g) {
  const double r = valueA, m = reference, w = nominalWidth;
  const auto y = [this](double level) { return BarY(LevelPosition(level)); };
  // The colour limits are 1.5 and 0.5 times the nominal width, 12 and 4 for a width of 8. A ratio
  // of 10 around reference -14 spans -9 to -19.
  g->FillBounds(InterpolateColour(highColour, lowColour, 1.5 * w, 0.5 * w, r), IBounds(barRect.left, y(m + r / 2), barRect.right, y(m - r / 2)),
                &blend);
  // For width 8 around -14 the guides lie at -10, -14 and -18, and the outer ones are labelled 4.0
  // and -4.0, their distance from the centre.
  for (double guide : {m + w / 2, m, m - w / 2})
    g->FillBounds(guideColour, IBounds(barRect.left, y(guide), barRect.right, y(guide) + 1), &blend);
  char text[32];
  std::snprintf(text, sizeof text, "%.1lf", w / 2);
  IBounds upper(barRect.left, y(m + w / 2), barRect.right, y(m + w / 2) + fv);
  g->PaintText(&peakStyle, text, &upper);
  std::snprintf(text, sizeof text, "%.1lf", -w / 2);
  IBounds lower(barRect.left, y(m - w / 2) + 1 - fv, barRect.right, y(m - w / 2) + 1);
  g->PaintText(&peakStyle, text, &lower);
}

bool IDynaMeterControl::ValueText(char* out, int size) const noexcept {
  if (visible == 0) return false;
  if (mode == kRange) {
    // The offset cancels in the difference, so it is not subtracted here.
    if (valueB - valueA > 0.0)
      FormatLevelText(valueB - valueA, out, size);
    else
      std::snprintf(out, size_t(size), "%.1lf", 0.0);
    return true;
  }
  if (mode != kPlr && mode != kPsr) return false;
  std::snprintf(out, size_t(size), "+%.1lf", valueA);
  return true;
}

bool IDynaMeterControl::Paint(IGraphics* graphics) {
  PaintTitle(graphics);
  graphics->FillBounds(faintMainColour, barRect, &blend);
  // A hidden meter still shows its title and empty track.
  if (visible == 0) return true;
  if (mode == kRange)
    PaintRange(graphics);
  else if (mode == kPlr || mode == kPsr)
    PaintRatioBand(graphics);
  char value[32];
  if (ValueText(value, sizeof value)) PaintValue(graphics, value);
  return true;
}
