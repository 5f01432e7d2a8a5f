// How the display draws itself, layer by layer, over whatever the editor painted beneath it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/FrequencyToNoteText.h"
#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/scope/LevelColour.h"
#include "framework/graphics/scope/ScopeBandTypes.h"

namespace {

// Natural logarithms, to match the std::log in BandColour. On this scale the middle colour falls
// at the geometric mean of the ends, about 469 Hz, and not at 11 kHz.
const double kLogLowest = std::log(10.0), kLogHighest = std::log(22000.0);

// The colour is taken by value, so the caller's own keeps its alpha.
IArgbColour WithAlpha(IArgbColour colour, int alpha) {
  colour.A = alpha;
  return colour;
}

IArgbColour BandColour(double frequency, int alpha) {
  return WithAlpha(LevelColour(kLogLowest, kLogHighest, std::log(frequency)), alpha);
}

// Gain codes whose handle the cursor read-out names by its gain.
bool ShowsGain(int code) { return code == 0 || (code >= 3 && code <= 6) || code == 9 || (code >= 12 && code <= 14) || code == 16; }

}  // namespace

// The order of the calls is the order of the layers: each one covers those before it, so the
// handles come after the curves and the read-out. prePaint runs ahead of the Paintable test and is
// therefore called even when nothing else gets drawn.
bool IScope::Paint(IGraphics* graphics) {
  if (!paintingEnabled) return true;
  if (prePaint) prePaint(prePaintUser, graphics);
  if (!Paintable()) return true;
  // Measuring text needs a drawing context, so it waits for a paint; the labels and read-outs
  // further down take their box widths from the result.
  if (!mLabelsMeasured) MeasureLabelWidths(graphics);
  TakeResponseGeneration();
  PaintFrequencyGrid(graphics);
  PaintCheatSheet(graphics, false, 0.0);
  PaintCheatSheetHover(graphics);
  if (DynamicBandForm()) {
    // The tracking marker shows what this paint finds, nothing of an earlier one.
    for (int slot = 0; slot < 3; ++slot) peakFrequency[slot] = 0, peakLevel[slot] = -144;
  }
  PaintSpectra(graphics);
  if (peakReadoutMode != 0 && (!DynamicBandForm() || showSourceA || showSourceB)) PaintPeakReadout(graphics);
  PaintBandCurves(graphics);
  PaintMouseHighlight(graphics);
  PaintInnerShadow(graphics);
  PaintGainScaleLabels(graphics);
  if (BandEqForm()) PaintLevelScaleLabels(graphics);
  PaintFrequencyLabels(graphics);
  PaintCursorReadout(graphics);
  PaintBandHandles(graphics);
  // The gain reduction and slope rows belong to the other forms; the band equalisers are finished
  // here.
  if (BandEqForm()) return true;
  PaintMaxGainReduction(graphics);
  if (slopeReadout) PaintSlopeReadout(graphics);
  return true;
}

void IScope::PaintFrequencyGrid(IGraphics* graphics) {
  if (!gridShown) return;
  const IBlendSpec* b = &blend;
  graphics->PaintLineColourAlpha(gridColour, graph.left, graph.bottom, graph.right, graph.bottom, b, true);
  graphics->PaintLineColourAlpha(gridColour, graph.left, graph.top, graph.right, graph.top, b, true);
  for (int d = int(std::floor(eLo + 0.5)); d <= int(std::floor(eHi + 0.5)); ++d) {
    const double p = std::clamp((d - eLo) / (eHi - eLo), 0.0, 1.0);
    const int y = graph.bottom - int(graphHeight * p);
    if (d % fineStep == 0) {
      graphics->PaintLineColourAlpha(gridColour, graph.left, y, graph.right, y, b, true);
      // A bold line is drawn over its fine one, and only where d is a multiple of both steps. The
      // remainder test works below zero as well, since -12 % 6 is 0.
      if (d % boldStep == 0) graphics->PaintLineColourAlpha(gridBoldColour, graph.left, y, graph.right, y, b, true);
    }
  }
  // Equal ratios of frequency take equal widths: from 20 to 20000 Hz, 200 Hz lies a third of the
  // way across. Entries outside the range are skipped, not moved to the edge.
  const double logLo = std::log10(fLo), span = std::log10(fHi) - logLo;
  for (int i = 0; i < kGridCount; ++i) {
    const double f = gridFrequency[i];
    if (f < fLo || f > fHi) continue;
    const int x = graph.left + Pixel(graphWidth * (std::log10(f) - logLo) / span);
    graphics->PaintLineColourAlpha(gridColour, x, graph.bottom, x, graph.top, b, true);
  }
}

void IScope::PaintFrequencyLabels(IGraphics* graphics) {
  const double logLo = std::log10(fLo), span = std::log10(fHi) - logLo;
  for (int i = 0; i < kGridCount; ++i) {
    const double f = gridFrequency[i];
    if (f < fLo || f > fHi || !gridLabel[i][0]) continue;
    // The shift that centres a label on its line is picked by table index, not by the text's
    // measured width, so a change in the order of the grid table has to be carried over here.
    const int offset = i < 10 ? -7 : i < 20 ? -4 : i < 30 ? -2 : i < 40 ? -3 : -1;
    const int x0 = graph.left + Pixel(graphWidth * (std::log10(f) - logLo) / span) + offset;
    IBounds place(x0, graph.bottom - fontScale, x0 + 10, graph.bottom - fontScale + 10);
    graphics->PaintText(&mScaleFont, gridLabel[i], &place);
  }
}

void IScope::PaintGainScaleLabels(IGraphics* graphics) {
  // A copy, so that the new colour and the cleared font pointer leave mScaleFont as it is for the
  // other labels.
  IFontStyle font = mScaleFont;
  font.colour = dbLabel;
  font.font = nullptr;
  char text[16];
  for (int d = int(std::floor(eLo + 0.5)); d <= int(std::floor(eHi + 0.5)); ++d) {
    if (d % labelStep != 0 || d == eLo || d == eHi) continue;
    const int y = graph.bottom - fontScale / 2 - int(graphHeight * (d - eLo) / (eHi - eLo));
    // Labels within 12 pixels of the top or bottom are left out, in addition to those at the exact
    // ends of the scale.
    if (y < graph.top + 12 || y > graph.bottom - 12) continue;
    std::snprintf(text, sizeof text, "%d", d);
    const int x = graph.left + graphWidth - widthMinus48;
    IBounds place(x, y, x + widthMinus48, y + fontScale);
    graphics->PaintText(&font, text, &place);
  }
}

void IScope::PaintLevelScaleLabels(IGraphics* graphics) {
  char text[16];
  for (int v = int(std::floor(sLo + 0.5)); v <= int(std::floor(sHi + 0.5)); ++v) {
    if (v % levelLabelStep != 0 || v == sLo || v == sHi) continue;
    // This scale runs from sLo to sHi, apart from the gain scale's eLo to eHi. With -90 to 0, v
    // -30 lies two thirds of the way up, and half the font height then centres the text on it.
    const int top = graph.bottom - Pixel((v - sLo) / (sHi - sLo) * graphHeight) - fontScale / 2;
    if (top < graph.top + 12 || top > graph.bottom - 12) continue;
    std::snprintf(text, sizeof text, "%d", v);
    IBounds place(graph.left + 2, top, graph.left + 2 + widthMinus144, top + fontScale);
    graphics->PaintText(&mScaleFont, text, &place);
  }
}

// Draws up to three things in order: the fill, the line over it and, for a single band outside the
// dynamic form, a vertical marker at its frequency. The callers pass band -1 for a channel's sum,
// which has no marker.
void IScope::PaintResponseCurve(IGraphics* graphics, const IArgbColour& line, const IArgbColour& fill, int channel,
                                int band, bool drawFill, bool drawLine, int thickness, int stepSize) {
  const double kx = 1 / (std::log10(fHi) - std::log10(fLo)), ky = 1 / (eHi - eLo);
  const int y0 = DbToY(0, ky);
  // A dynamic band fills the span between its static gain and its fullest move, under the line
  // of its live gain; every other fills down to 0 dB under its one curve.
  const bool dynamic = DynamicBandForm();
  auto sample = [&](int column, int* x, int* y, int curve) {
    *x = ColumnX(column);
    *y = DbToY(ColumnResponse(column, channel, band, curve), ky);
  };
  auto clampY = [&](int y) { return std::clamp(y, graph.top, graph.bottom); };
  // A step of 0 would never reach the last column and the loop below would not end, so it draws no
  // fill.
  if (drawFill && stepSize > 0) {
    const int from = dynamic ? kStaticCurve : kLiveCurve;
    int px, py;
    sample(0, &px, &py, from);
    for (int column = stepSize;; column += stepSize) {
      int x, y;
      sample(column, &x, &y, from);
      const int to = dynamic ? DbToY(ColumnResponse(column, channel, band, kRangeCurve), ky) : y0;
      // The piece reaches from the curve at its left edge to the target level. Either may be the
      // higher one, as a cut lies below 0 dB, so the two are sorted to keep the rectangle's top
      // above its bottom.
      const int a = clampY(py), b = clampY(to);
      AddFill(graphics, fill, IBounds(px, std::min(a, b), x, std::max(a, b)));
      px = x;
      py = y;
      // Tested after the piece is added, so the fill always reaches the right edge: with a width
      // of 100 and a step of 3 the last column sampled is 102.
      if (column >= graphWidth) break;
    }
    FlushFills(graphics, fill);
  }
  if (drawLine) {
    // One path per curve; a thick curve is centred where the thin one lies.
    const double shift = (thickness - 1) / 2.0;
    mPolyline.clear();
    bool open = false;
    int px, py;
    sample(0, &px, &py, kLiveCurve);
    for (int column = 2; column <= graphWidth; ++column) {
      int x, y;
      sample(column, &x, &y, kLiveCurve);
      // A segment is dropped only when both its ends lie beyond the same edge. One that runs from
      // above the graph to below it crosses the view and is kept, with its ends clamped.
      const bool above = py < graph.top + 1 && y < graph.top + 1, below = py > graph.bottom - 1 && y > graph.bottom - 1;
      if (!above && !below) {
        const int x1 = std::clamp(px, graph.left + 1, graph.right + 1), x2 = std::clamp(x, graph.left + 1, graph.right + 1);
        // A start point is stored only when a new piece opens; after that each segment adds just
        // its end, as its start is already the last point.
        if (!open) mPolyline.insert(mPolyline.end(), {x1 + shift, clampY(py) + shift});
        AddPolylinePoint(x2 + shift, clampY(y) + shift);
        open = true;
      } else if (open) {
        // The NAN pair marks the gap where the curve runs off the graph. Clearing open makes the
        // next visible piece store its own start instead of being joined to the last one.
        mPolyline.insert(mPolyline.end(), {NAN, NAN});
        open = false;
      }
      px = x;
      py = y;
    }
    graphics->PaintPolyline(line, mPolyline.data(), int(mPolyline.size() / 2), std::max(thickness, 1), &blend, true);
  }
  if (!dynamic && band >= 0 && band < bandCount) {
    double height;
    // The marker joins the band's response at its own frequency to the height found here; when the
    // call returns false there is none, and none is drawn on or beyond the side edges either.
    if (!BandMarkerHeightDb(bandType[band], bandGain[band], bandQ[band], &height)) return;
    const double f = bandFrequency[band];
    const int x = FreqToX(f, kx);
    if (x <= graph.left || x >= graph.right) return;
    const int y1 = clampY(DbToY(Response(f, channel, band), ky)), y2 = clampY(DbToY(height, ky));
    graphics->PaintLineColourAlpha(line, x, y1, x, y2, &blend, true);
  }
}

void IScope::PaintBandCurves(IGraphics* graphics) {
  if (!bandDisplay || (BandEqForm() && highlightMode)) return;
  if (DynamicBandForm()) {
    PaintDynamicBandCurves(graphics);
    return;
  }
  double nearest = 0;  // the largest proximity of an active band
  if (bandCurvesShown) {
    for (int i = 0; i < bandCount; ++i) {
      const IArgbColour line = BandColour(bandFrequency[i], 128);
      const IArgbColour fill = BandColour(bandFrequency[i], int(proximity[i] * 64));
      const int code = bandChannel[i];
      const bool visible = code >= 0 && code < 5 && channelCurveShown[code];
      // An active band raises nearest and, while hovered with its channel's curve shown, gets its
      // fill, whose alpha grows to 64 at the handle's centre. An inactive band gets a line in the
      // band equalisers and nothing in the other form.
      if (DrawnActive(i)) {
        nearest = std::max(nearest, proximity[i]);
        if (hoverFlag[i] && visible) PaintResponseCurve(graphics, line, fill, 0, i, true, false, 1, 1);
      } else if (!BandEqForm()) {
        continue;
      }
      PaintResponseCurve(graphics, line, fill, 0, i, false, true, 1, 1);
    }
  }
  // The band equalisers fill their sums, less as the mouse nears a band, whose own fill then shows.
  const bool fill = BandEqForm();
  // At nearest 0 the sums fill at alpha 32, at 0.75 only at 8, and with the mouse on a handle's
  // centre not at all.
  const int alpha = int(32 * (1 - nearest));
  const int thickness = fill ? 2 : int(3 * scaleX);
  // Channel 0 comes last so that its curve lies on top of the other four.
  for (int channel : {1, 2, 3, 4, 0}) {
    if (!channelCurveShown[channel]) continue;
    const IArgbColour& colour = curveActive ? channelCurve[channel] : inactiveCurve;
    PaintResponseCurve(graphics, colour, WithAlpha(colour, alpha), channel, -1, fill, true, thickness, 1);
  }
}

void IScope::PaintDynamicBandCurves(IGraphics* graphics) {
  // A band's own curve is what its detector listens to: only a dynamic band has one.
  if (bandCurvesShown)
    for (int i = 0; i < bandCount; ++i)
      if (DrawnActive(i) && bandActive[i] == 2)
        PaintResponseCurve(graphics, BandColour(bandFrequency[i], 128), IArgbColour(), 0, i, false, true, 1, 1);
  // Each sum read whole from one hand-over of the live curves.
  for (int channel : {1, 2, 3, 4, 0}) {
    if (!channelCurveShown[channel]) continue;
    const IArgbColour& colour = curveActive ? channelCurve[channel] : inactiveCurve;
    // The two calls must stay paired around the painting, with no way out between them: the fill
    // reads the static and range curves and the line the live one, and all three have to match.
    beginCurveRead(curveUser);
    PaintResponseCurve(graphics, colour, WithAlpha(colour, 32), channel, -1, true, true, 2, 1);
    endCurveRead(curveUser);
  }
}

// 72 dB make the full turn: -60 gives 0 degrees, -24 gives 180, 0 gives 300 and 12 gives 360.
// Levels outside are clamped to the ends.
double IScope::DialAngle(double db) noexcept { return (std::clamp(db, -60.0, 12.0) + 60) / 72 * 360; }

// The extra 60 degrees bring 0 dB to a whole turn, 360, which the needles show as straight up. -60
// and 12 dB then share one direction, at 60 and 420 degrees.
double IScope::DialRadians(double db) noexcept { return (DialAngle(db) + 60) * M_PI / 180; }

void IScope::PaintBandDial(IGraphics* graphics, int band) {
  // The dial needs a band in the dynamic state and all four value arrays. An editedBand of -1, as
  // after a press beside the handles, also ends here.
  if (band < 0 || band >= bandCount || bandActive[band] != 2 || !bandDetectorDb || !bandThresholdDb ||
      !bandGainChangeDb || !bandHeldGainDb)
    return;
  const int x = handleX[band], y = handleY[band];
  // The dial's radius, equal to the distance of the channel triangles' tips from the handle: 24
  // for handleSize 8. Sizes of 2 or less leave no dial.
  const int d = 4 * (handleSize - 2);
  if (d <= 0) return;
  graphics->PaintCircle(dialDisc, x, y, float(d), &blend, true);
  auto sector = [&](const IArgbColour& colour, double from, double to) {
    // A sector is built from arcs half a pixel apart: a radius of 24 takes 45 of them, from 2 up
    // to 24.
    for (double radius = 2; radius <= d; radius += 0.5) graphics->PaintArc(colour, x, y, float(radius), from, to, &blend, true);
  };
  auto needle = [&](const IArgbColour& colour, double db, int shift) {
    // Cosine and sine count from the right, the dial from the top, hence the quarter turn taken
    // off. At 0 dB the sine is -1 and the needle points up, as y grows downwards.
    const double a = DialRadians(db) - M_PI / 2;
    graphics->PaintLineColourAlpha(colour, x + shift, y + shift, x + shift + d * std::cos(a), y + shift + d * std::sin(a),
                                   &blend, true);
  };
  if (d >= 2) {
    sector(dialLevel, DialRadians(-60), DialRadians(bandDetectorDb[band]));
    const double gain = bandGainChangeDb[band];
    if (gain > 0.1) sector(dialGain, DialRadians(0), DialRadians(gain));
    else if (gain < 0.1) sector(dialGain, DialRadians(gain), DialRadians(0));
  }
  needle(dialThreshold, bandThresholdDb[band], 0);
  // Drawn again one pixel across and down, which makes the threshold thicker than the held gain's
  // needle.
  needle(dialThreshold, bandThresholdDb[band], 1);
  needle(dialHeldGain, bandHeldGainDb[band], 0);
}

void IScope::PaintBandHandles(IGraphics* graphics) {
  if (!bandDisplay || bandCount == 0 || highlightMode) return;
  const int s = handleSize, r = s - 2;
  auto inside = [&](int x, int y) { return x >= graph.left && x < graph.right && y >= graph.top && y < graph.bottom; };
  // Inactive handles come first, then the dial, then the active handles, so an active one is never
  // hidden by either. A handle that does not fit wholly inside the graph is left out, not clipped.
  for (int i = 0; i < bandCount; ++i) {
    if (DrawnActive(i)) continue;
    const int x = handleX[i], y = handleY[i];
    if (!inside(x - s, y - s) || !inside(x + s, y + s)) continue;
    if (i == selectedBand && !BandEqForm()) graphics->PaintCircle(selectedHalo, x, y, 3 * r, &blend, true);
    graphics->PaintCircle(inactiveRing, x, y, s, &blend, true);
    graphics->PaintCircle(inactiveInner, x, y, r, &blend, true);
  }
  if (DynamicBandForm()) PaintBandDial(graphics, editedBand);
  for (int i = 0; i < bandCount; ++i) {
    if (!DrawnActive(i)) continue;
    const int x = handleX[i], y = handleY[i];
    // Active handles need more room sideways, 4 * r, for the channel triangles; with handleSize 8
    // that is 24 pixels each way.
    if (!inside(x - 4 * r, y - s) || !inside(x + 4 * r, y + s)) continue;
    if (i == selectedBand && !BandEqForm()) graphics->PaintCircle(selectedHalo, x, y, 3 * r, &blend, true);
    // An active handle never fades below half strength: proximity 0.75 gives 191, while 0.5 gives
    // 127 and is raised to 128.
    const int a = std::max(int(proximity[i] * 255), 128);
    IArgbColour ring = !DynamicBandForm() ? handleRing : bandActive[i] == 2 ? dynamicHandleRing : staticHandleRing;
    ring.A = a;
    graphics->PaintCircle(ring, x, y, s, &blend, true);
    graphics->PaintCircle(BandColour(bandFrequency[i], a), x, y, r, &blend, true);
    const int code = bandChannel[i];
    // Code 1 gets a triangle on the left, 2 on the right, 3 below and 4 on both sides; the others
    // go unmarked.
    if (code < 1 || code > 4) continue;
    const IArgbColour colour = WithAlpha(channelCurve[code], std::max(int(proximity[i] * 255), 64));
    const int X = 4 * r;
    auto left = [&] { graphics->FillTriangle(colour, x - X, y, x - X + 7, y - 7, x - X + 7, y + 7, &blend); };
    auto right = [&] { graphics->FillTriangle(colour, x + X, y, x + X - 7, y - 7, x + X - 7, y + 7, &blend); };
    if (code == 1) left();
    if (code == 2 || code == 4) right();
    if (code == 4) left();
    if (code == 3) graphics->FillTriangle(colour, x - 7, y + X - 7, x + 7, y + X - 7, x, y + X, &blend);
  }
}

void IScope::PaintInnerShadow(IGraphics* graphics) {
  const int n = len32;
  for (int i = 0; i < n; ++i) {
    // The outermost line is opaque, and the alpha falls inwards to 139, where the 0.3 floor holds
    // it, so the shadow ends in a visible step. The top edge gets none.
    const IArgbColour c = WithAlpha(readoutBackground, int(std::sqrt(std::max(1 - double(i) / n, 0.3)) * 255));
    graphics->PaintLineColourAlpha(c, graph.left + i + 1, graph.bottom - i, graph.right - i - 1, graph.bottom - i, &blend, true);
    graphics->PaintLineColourAlpha(c, graph.left + i, graph.top, graph.left + i, graph.bottom - i, &blend, true);
    graphics->PaintLineColourAlpha(c, graph.right - i, graph.top, graph.right - i, graph.bottom - i, &blend, true);
  }
}

void IScope::PaintMouseHighlight(IGraphics* graphics) {
  if (!highlightMode) return;
  // A band 64 pixels wide from the mouse down to the bottom. Both sides are clamped, so a mouse
  // far to one side leaves a width of zero.
  const int left = std::clamp(mouseX - 32, graph.left, graph.right), right = std::clamp(mouseX + 32, graph.left, graph.right);
  const int top = std::clamp(mouseY, graph.top, graph.bottom);
  graphics->FillBounds(mouseHighlight, IBounds(left, top, right, graph.bottom), &blend);
}

// Gathers the values and texts without drawing. On false, out is untouched and must not be read.
bool IScope::MakeCursorReadout(CursorReadout* out) const {
  // The spectral-dynamics form leaves the right strip to the scale's own labels.
  if (!InGraph(mouseX, mouseY) || (!BandEqForm() && mouseX >= graph.right - kStripWidth)) return false;
  CursorReadout& r = *out;
  const bool bandHovered = hitBand >= 0 && hitBand < bandCount;
  // Over a handle the read-out gives the band's own frequency instead of the mouse's, and its gain
  // where the type has one to show; otherwise the gain comes from the mouse's height.
  r.frequency = bandHovered ? bandFrequency[hitBand] : mouseFrequency;
  r.eqDb = bandHovered && (DynamicBandForm() || ShowsGain(bandType[hitBand])) ? bandGain[hitBand] : mouseDb;
  r.levelDb = LevelDbAtY(mouseY);
  const double f = r.frequency;
  const int n = int(sizeof r.frequencyText);
  // The sample, not the text, sets the box width, so the box does not jitter as digits change: 440
  // prints as 440.00 and is measured as 999.99.
  if (f > 9999) std::snprintf(r.frequencyText, n, "%.0lf", f), r.frequencySample = "99999";
  else if (f > 999) std::snprintf(r.frequencyText, n, "%.1lf", f), r.frequencySample = "9999.9";
  else if (f > 99) std::snprintf(r.frequencyText, n, "%.2lf", f), r.frequencySample = "999.99";
  else std::snprintf(r.frequencyText, n, "%.3lf", f), r.frequencySample = "99.999";
  char note[kNoteTextSize], cents[kNoteTextSize];
  int octave = 0;
  FrequencyToNoteText(f, note, cents, &octave);
  // With a band, the note is named with its cents.
  if (bandHovered) {
    std::snprintf(r.noteText, sizeof r.noteText, "%s %s", note, cents);
    r.noteSample = octave > 9 ? "A#10 +99C" : "A#9 +99C";
  } else {
    std::snprintf(r.noteText, sizeof r.noteText, "%s", note);
    r.noteSample = octave > 9 ? "A#10" : "A#9";
  }
  std::snprintf(r.levelText, sizeof r.levelText, "%.0lf", r.levelDb);
  std::snprintf(r.eqText, sizeof r.eqText, "%.1lf", r.eqDb);
  return true;
}

void IScope::PaintCursorReadout(IGraphics* graphics) {
  CursorReadout r;
  if (!MakeCursorReadout(&r)) return;
  const int h = fontScale;
  const double logLo = std::log10(fLo), span = std::log10(fHi) - logLo;
  const int centre = graph.left + Pixel(graphWidth * (std::log10(r.frequency) - logLo) / span);
  auto place = [&](int w) {
    const int x = centre - w / 2;
    // The background reaches 5 pixels past the text on both sides, so this margin keeps it inside
    // the graph. With left 0, w 40 and centre 10, x would be -10 and becomes 5.
    return x < graph.left + 5 ? graph.left + 5 : std::min(x, graph.right - w - 5);
  };
  auto width = [&](const char* sample) {
    IBounds m;
    graphics->MeasureText(&mReadoutFont, sample, &m);
    return m.Width();
  };

  int w = width(r.frequencySample);
  int x = place(w);
  int y = graph.bottom - h;
  graphics->FillBounds(readoutBackground, IBounds(x - 5, y, x + w + 5, y + h), &blend);
  IBounds box(x, y, x + w, y + h);
  graphics->PaintText(&mReadoutFont, r.frequencyText, &box);

  if (noteReadout) {
    w = width(r.noteSample);
    x = place(w);
    // The note sits above the frequency with a gap of a third of the font height: for h 12 it
    // spans 28 to 16 pixels above the bottom, and the frequency box starts at 12.
    const int top = graph.bottom - 2 * h - h / 3, bottom = graph.bottom - h - h / 3;
    graphics->FillBounds(readoutBackground, IBounds(x - 5, top, x + w + 5, bottom), &blend);
    box = IBounds(x, top, x + w, bottom);
    graphics->PaintText(&mReadoutFont, r.noteText, &box);
  }

  if (BandEqForm()) {
    // The spectrum level at the mouse, at the left edge.
    y = std::clamp(mouseY - h / 2, graph.top, graph.bottom - h);
    box = IBounds(graph.left + 2, y, graph.left + 2 + widthMinus144, y + h);
    graphics->FillBounds(readoutBackground, box, &blend);
    graphics->PaintText(&mReadoutFont, r.levelText, &box);
  }

  IFontStyle font = mReadoutFont;
  font.colour = cursorDbText;
  font.font = nullptr;
  y = graph.bottom - h / 2 - Pixel(graphHeight * (r.eqDb - eLo) / (eHi - eLo));
  // A band's gain can lie outside the visible scale; its box then stops at the top or bottom edge
  // and still shows the true number.
  y = y < graph.top ? graph.top : std::min(y, graph.bottom - h);
  x = graph.left + graphWidth - widthMinus48dot0;
  box = IBounds(x, y, x + widthMinus48dot0, y + h);
  graphics->FillBounds(readoutBackground, box, &blend);
  graphics->PaintText(&font, r.eqText, &box);
}

namespace {

// A read-out row: the value right-aligned before its label.
void PaintReadoutRow(IGraphics* graphics, const IScope& scope, int top, const char* value, const char* label) {
  const IArgbColour white(255, 255, 255, 255);
  IFontStyle valueFont(scope.fontSmall, &white, "Verdana", 0, 2, 0, 3);
  IFontStyle labelFont(scope.fontSmall, &white, "Verdana", 0, 0, 0, 3);
  const int left = scope.graph.left + int(5 * scope.scaleX);
  IBounds a(left, top, left + int(35 * scope.scaleX), top + scope.fontSmall);
  graphics->PaintText(&valueFont, value, &a);
  const int labelLeft = scope.graph.left + int(45 * scope.scaleX);
  IBounds b(labelLeft, top, labelLeft + int(35 * scope.scaleX), top + scope.fontSmall);
  graphics->PaintText(&labelFont, label, &b);
}

void FormatTenths(double v, bool sign, char* text, int size) {
  // Both callers round to tenths first, so this catches just the zeros and keeps a negative one
  // from printing as -0.0. The plus sign is only for values above zero.
  if (std::fabs(v) < 0.1)
    std::snprintf(text, size, "0.0");
  else
    std::snprintf(text, size, sign && v > 0 ? "+%.1lf" : "%.1lf", v);
}

}  // namespace

void IScope::PaintMaxGainReduction(IGraphics* graphics) {
  const double g = std::fabs(maxGainReduction);
  double d = -90;
  // The test keeps a gain of 0 away from the logarithm; it reads as the floor, -90. A gain of 0.5
  // gives -6.02, which the next line rounds to -6.0.
  if (g > 6.309e-8) d = std::max(20 * std::log10(g), -90.0);
  d = std::floor(10 * d + 0.5) / 10;
  char text[32];
  FormatTenths(d, false, text, sizeof text);
  PaintReadoutRow(graphics, *this, graph.top + int(15 * scaleY), text, "dB Max GR");
}

void IScope::PaintSlopeReadout(IGraphics* graphics) {
  char text[32];
  // Adding a half before the floor rounds to the nearest tenth: 2.46 becomes 2.5 and prints as
  // +2.5.
  FormatTenths(std::floor(10 * slopeValue + 0.5) / 10, true, text, sizeof text);
  PaintReadoutRow(graphics, *this, graph.top + int(30 * scaleY), text, "dB Slope");
}
