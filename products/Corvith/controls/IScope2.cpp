/*
 * Paints the image, the axis labels and then the response line, straight from the curve as it
 * stands at that moment. The time axis follows the data: the time of the curve's last point sets
 * both the labels and the pixels per millisecond, so the test fills the plot whatever its length.
 */
#include "products/Corvith/controls/IScope2.h"

#include <cstdio>

#include "framework/graphics/core/IGraphics.h"

namespace {

IFontStyle LabelStyle(int size, const IArgbColour& colour, int align) {
  IFontStyle style(size, &colour, "Verdana", 0, align);
  style.vertical = 3;
  return style;
}

}  // namespace

IScope2::IScope2(IFxBase* plug, int x, int y, const ISkinImage& image, const ScopeCurve* response)
    : IBitmapControl(plug, x, y, -1, image),
      plotLeft(x + 20),
      plotTop(y + 4),
      plotWidth(drawBounds.Width() * 80 / 100),
      plotHeight(drawBounds.Height() * 60 / 100),
      response(response) {}

bool IScope2::Paint(IGraphics* graphics) {
  IBitmapControl::Paint(graphics);
  const int bottom = PlotBottom();
  IFontStyle left = LabelStyle(fontSize, textColour, 2), below = LabelStyle(fontSize, textColour, 1);
  IBounds top(plotLeft - 24, plotTop - 6, plotLeft - 2, plotTop + 6),
      zero(plotLeft - 24, bottom - 6, plotLeft - 2, bottom + 6);
  graphics->PaintText(&left, "100", &top);
  graphics->PaintText(&left, "0", &zero);
  // A missing or empty curve counts as zero points, which keeps the read of the last point in
  // range and labels the axis with zeros.
  const int count = response ? response->count : 0;
  const double last = count > 0 ? response->x[count - 1] : 0;
  char text[16];
  for (int j = 0; j <= 2; ++j) {
    std::snprintf(text, sizeof text, "%d", j == 0 ? 0 : j == 1 ? int(last * 0.5) : int(last));
    const int x = plotLeft + j * (plotWidth / 2);
    IBounds under(x - 16, bottom + 3, x + 16, bottom + 13);
    graphics->PaintText(&below, text, &under);
  }
  if (count < 3 || last <= 0) return true;
  // Points 0 to count - 2 (the last one may hold a sample past the test's points).
  const double perMs = plotWidth / last;
  double xy[2 * ScopeCurve::kPoints];
  // With a plot 200 pixels wide and a last time of 100 ms, a point at 25 ms lands 50 pixels from
  // the left; a value of 0.5 lies half the plot height above the bottom.
  for (int j = 0; j <= count - 2; ++j) {
    xy[2 * j] = plotLeft + perMs * response->x[j];
    xy[2 * j + 1] = bottom - plotHeight * response->y[j];
  }
  graphics->PaintPolyline(responseColour, xy, count - 1, 1.5, nullptr, true);
  return true;
}
