/*
 * Paints a compressor's static curve, with threshold, level bars and level heat strips, into a
 * plot that is 80 dB wide and high. The setters only store values and ask for a refresh; the curve
 * itself is worked out inside Paint, on a core this control owns, when new settings have raised
 * the recompute flag. Scale, OriginX and OriginY turn dB into pixels for the lines, the curve and
 * the bars, so these stay aligned. The curve and the histograms belong to the caller and are read
 * through pointers at each paint, where null means that part is left out.
 */
#include "products/Corvith/controls/IScope1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "framework/graphics/core/IGraphics.h"

namespace {

// A histogram bin's heat: the square root of its share of the fullest bin, from dark green over
// green to red; the faintest fifth is not drawn at all.
IArgbColour HeatColour(double count, double largest) {
  // The square root lifts sparse bins: a quarter of the fullest count gives 0.5, pure green at
  // half strength. Counts under 4 % of the fullest fall below 0.2 and get alpha 0.
  const double t = largest > 0 ? std::clamp(std::sqrt(count / largest), 0.0, 1.0) : 0.0;
  const double a = t >= 0.2 ? t : 0.0;
  return IArgbColour(int(255 * a), int(255 * a * std::max(0.0, 2 * t - 1)), int(255 * a * (1 - std::fabs(2 * t - 1))),
                     0);
}

IFontStyle LabelStyle(int size, const IArgbColour& colour, int align) {
  IFontStyle style(size, &colour, "Verdana", 0, align);
  style.vertical = 3;
  return style;
}

}  // namespace

// The plot size comes from drawBounds, which the base class has set before these members are
// initialised. The 20 pixel offset at the left leaves room for the dB labels.
IScope1::IScope1(IFxBase* plug, int x, int y, const ISkinImage& image, ScopeCurve* curve, const LevelHistogram* input,
                 const LevelHistogram* output)
    : IBitmapControl(plug, x, y, -1, image),
      plotLeft(x + 20),
      plotTop(y + 10),
      plotWidth(drawBounds.Width() * 80 / 100),
      plotHeight(drawBounds.Height() * 80 / 100),
      curve(curve),
      inputHistogram(input),
      outputHistogram(output) {
  mCore.Init(48000, 0, false);  // the static curve is the same at any rate
}

// Only marks the curve as stale, so several changes between two paints cost one computation. The
// threshold is clamped to the axis range to keep its lines inside the plot.
void IScope1::SetSettings(const CorvithSettings& newSettings) {
  settings = newSettings;
  thresholdDb = std::clamp(settings.thresholdDb, kLowestDb, kHighestDb);
  recompute = true;
  RefreshValue(false);
}

void IScope1::SetBars(double heldIn, double heldOut, double currentIn, double currentOut) {
  if (heldIn == heldInDb && heldOut == heldOutDb && currentIn == currentInDb && currentOut == currentOutDb) return;
  heldInDb = heldIn;
  heldOutDb = heldOut;
  currentInDb = currentIn;
  currentOutDb = currentOut;
  RefreshValue(false);
}

bool IScope1::Paint(IGraphics* graphics) {
  // Without a curve to fill, the flag stays set.
  if (recompute && curve) {
    ComputeTransferCurve(mCore, settings, ScopeCurve::kPoints, *curve);
    recompute = false;
  }
  IBitmapControl::Paint(graphics);
  PaintHistograms(graphics);
  PaintLabels(graphics);
  const double g = Scale();
  // Rounded down to a multiple of four so that the labels' quarter steps fall on whole pixels: a
  // height of 163 gives 160, which is 2 pixels per dB. A threshold of -20 dB then lies 40 dB, or
  // 80 pixels, from the corner.
  const int x0 = OriginX(), y0 = OriginY(), w4 = (plotWidth / 4) * 4, h4 = (plotHeight / 4) * 4;
  const int t = int((thresholdDb - kLowestDb) * g);
  graphics->PaintLine(thresholdColour, float(x0), float(y0 - t), float(x0 + w4), float(y0 - t));
  graphics->PaintLine(thresholdColour, float(x0 + t), float(y0), float(x0 + t), float(y0 - h4));
  // Both end points are left out below, so three points are the fewest that leave anything to
  // draw.
  if (curve && curve->count >= 3) {
    // Points 1 to count - 2, a point at or below the floor breaking the line.
    double xy[2 * ScopeCurve::kPoints];
    int n = 0;
    for (int i = 1; i <= curve->count - 2; ++i, ++n) {
      const bool shown = curve->y[i] > kLowestDb;
      xy[2 * n] = shown ? x0 + (curve->x[i] - kLowestDb) * g : std::numeric_limits<double>::quiet_NaN();
      xy[2 * n + 1] = y0 - (curve->y[i] - kLowestDb) * g;
    }
    graphics->PaintPolyline(curveColour, xy, n, 1.5, nullptr, true);
  }
  PaintBar(graphics, heldColour, heldInDb, heldOutDb);
  PaintBar(graphics, currentColour, currentInDb, currentOutDb);
  return true;
}

void IScope1::PaintHistograms(IGraphics* graphics) {
  const int w4 = (plotWidth / 4) * 4, h4 = (plotHeight / 4) * 4;
  if (w4 <= 0) return;
  // The input's along the top, from -60 dB at the left; the output's down the right edge, from
  // -60 dB at the bottom.
  for (const LevelHistogram* h : {inputHistogram, outputHistogram}) {
    if (!h || h->binCount <= 0 || h->largest <= 0) continue;
    for (int i = 0; i < w4; ++i) {
      // Spreads the bins over the strip's pixels: with 80 bins and 160 pixels, pixels 0 and 1 show
      // bin 0 and pixel 159 shows bin 79.
      const IArgbColour c = HeatColour(h->bins[std::min(i * h->binCount / w4, h->binCount - 1)], h->largest);
      if (c.A == 0) continue;
      const IBounds cell = h == inputHistogram
                               ? IBounds(plotLeft + i, plotTop, plotLeft + i + 1, plotTop + 10)
                               : IBounds(plotLeft + w4 - 10, plotTop + h4 - i, plotLeft + w4, plotTop + h4 - i + 1);
      graphics->FillBounds(c, cell);
    }
  }
}

void IScope1::PaintLabels(IGraphics* graphics) {
  IFontStyle left = LabelStyle(fontSize, textColour, 2), below = LabelStyle(fontSize, textColour, 1);
  char text[8];
  // Five labels an axis, 20 dB apart: downwards from 20 to -60, and rightwards from -60 to 20.
  for (int k = 0; k <= 4; ++k) {
    const int y = plotTop + k * (plotHeight / 4);
    std::snprintf(text, sizeof text, "%d", int(kHighestDb) - 20 * k);
    IBounds box(plotLeft - 24, y - 6, plotLeft - 2, y + 6);
    graphics->PaintText(&left, text, &box);
    const int x = plotLeft + k * (plotWidth / 4);
    std::snprintf(text, sizeof text, "%d", int(kLowestDb) + 20 * k);
    IBounds under(x - 12, OriginY() + 5, x + 12, OriginY() + 15);
    graphics->PaintText(&below, text, &under);
  }
}

// At 2 pixels per dB, an input of -20 dB and an output of -30 dB give a bar 80 pixels wide whose
// top is 60 pixels above the corner. A level below -60 dB, such as the initial -144, makes the
// width or height negative, and nothing is drawn.
void IScope1::PaintBar(IGraphics* graphics, const IArgbColour& colour, double inDb, double outDb) {
  const double g = Scale();
  const int x0 = OriginX(), y0 = OriginY();
  const IBounds bar(x0, y0 - int((outDb - kLowestDb) * g), x0 + int((inDb - kLowestDb) * g), y0 - int(g) + 1);
  if (bar.Width() > 0 && bar.Height() > 0) graphics->FillBounds(colour, bar);
}
