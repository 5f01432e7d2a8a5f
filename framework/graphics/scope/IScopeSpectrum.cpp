// The analyser curves: which sources and channels are drawn in which colours, how points are
// made of the owner's data, and how they are drawn (cardinal Bezier segments, the colour strip of
// levels and the peak read-out).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/dsp/SpectrumRangeLevel.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/FrequencyToNoteText.h"
#include "framework/graphics/scope/IScope.h"

namespace {

// Both sides of a difference are held to this level, so two near-silent curves differ by 0 dB. It
// is also where the peak search starts.
constexpr double kFloorDb = -144;

// A point a bin (the raw data) puts many points in one pixel column; a curve through the highest
// and the lowest point of each column, in their order, covers the same pixels of the column, so
// that a paint costs the columns, not the bins.
std::vector<ScopeSpectrumPoint> KeepColumnExtremes(const std::vector<ScopeSpectrumPoint>& points) {
  // Points of one column must be neighbours in the list, which holds because the points are made
  // in rising frequency. A column with y values 50, 40, 70, 60 keeps 40 and then 70.
  std::vector<ScopeSpectrumPoint> kept;
  for (size_t first = 0; first < points.size();) {
    size_t last = first, high = first, low = first;  // high: the smallest y
    while (last + 1 < points.size() && points[last + 1].x == points[first].x) {
      ++last;
      if (points[last].y < points[high].y) high = last;
      if (points[last].y > points[low].y) low = last;
    }
    // The smaller index goes first, so the kept points still run in the order of the curve. A
    // column with a single height gives one point, not two equal ones.
    kept.push_back(points[std::min(high, low)]);
    if (high != low) kept.push_back(points[std::max(high, low)]);
    first = last + 1;
  }
  return kept;
}

// A zero magnitude gives -360 instead of minus infinity, which would turn the interpolation
// between two silent entries into not-a-number. A magnitude of 0.5 gives about -6 dB.
double MagnitudeDb(double m) {
  const double a = std::fabs(m);
  return a > 1e-30 ? 20 * std::log10(a) : -360.0;
}

// The level of a frequency list at f, straight in dB between the entries about it; outside the
// list the nearest entry's.
double ListLevelDb(const ScopeSource& source, int channel, double f, double offset) {
  // The caller must have passed the source through Usable in mode 1: the entries are read without
  // a check for null or for an empty list.
  const double* freqs = source.pointFrequencies;
  const double* levels = source.pointLevels[channel];
  const int n = source.pointCount;
  // Ends at the last entry at or below f, or at -1 when f lies before the list, so the frequencies
  // must ascend.
  int i = -1;
  while (i + 1 < n && freqs[i + 1] <= f) ++i;
  if (i < 0) return MagnitudeDb(levels[0]) + offset;
  if (i + 1 >= n) return MagnitudeDb(levels[n - 1]) + offset;
  // The mix is made in dB, not in magnitudes: with -20 dB at 100 Hz and -40 dB at 200 Hz, 150 Hz
  // gives -30 dB.
  const double a = MagnitudeDb(levels[i]) + offset, b = MagnitudeDb(levels[i + 1]) + offset;
  const double span = freqs[i + 1] - freqs[i];
  return span > 0 ? a + (b - a) * (f - freqs[i]) / span : a;
}

// The channel is checked before it indexes the arrays. Mode 1 needs the point list, the other
// modes need bins, at least two of them, since the bin spacing is worked out from binCount - 1.
bool Usable(const ScopeSource& source, int channel, int mode) {
  if (channel < 0 || channel >= ScopeSource::kChannels) return false;
  if (mode == 1) return source.pointCount > 0 && source.pointFrequencies && source.pointLevels[channel];
  return source.binCount > 1 && source.binLevels[channel];
}

// The colour strip's gradient: transparent black, blue, yellow, green, red.
IArgbColour StripColour(double e) {
  static constexpr int kStops[5][3] = {{0, 0, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 0}, {255, 0, 0}};
  e = std::clamp(e, 0.0, 1.0);
  // Held to 3 so that e = 1 mixes stops 3 and 4 with full weight on the last, rather than reading
  // past the table. At e = 0.5, k is 2 and w is 0: plain yellow.
  const int k = std::min(int(e * 4), 3);
  const double w = e * 4 - k;
  int c[3];
  for (int i = 0; i < 3; ++i) c[i] = int(kStops[k][i] * (1 - w) + kStops[k + 1][i] * w);
  // The opacity rises over the first quarter only and then stays at 128: e = 0.125 gives 64.
  const int alpha = e < 0.25 ? int(128 * e / 0.25) : 128;
  return IArgbColour(alpha, c[0], c[1], c[2]);
}

}  // namespace

void IScope::PaintSpectra(IGraphics* graphics) {
  // Each curve below starts as a copy of this one, so what one source sets cannot leak into the
  // next. The order of the blocks is the order of painting: later curves lie over earlier ones.
  SpectrumCurve c;
  c.mode = analyserMode;
  c.stripMode = colourStripMode;
  if (showReference && reference.pointCount > 0) {
    // Its display points are its own bands: smoothed, it is drawn from its curve.
    SpectrumCurve r = c;
    r.line = referenceLine, r.fill = referenceFill;
    r.source = &reference;
    r.levelOffset = referenceLevel;
    // Mode 1 would read the point list, so it is swapped for mode 0, which reads the bins. Mode 2
    // reads bins already and stays.
    r.mode = analyserMode == 1 ? 0 : analyserMode;
    r.stripMode = 0;
    // A negative slot keeps PaintSpectrum from writing a peak for this curve.
    r.peakSlot = -1;
    r.drawFill = true;
    PaintSpectrum(graphics, r);
  }
  // pointCount serves as the sign that a source has data, even in the modes that read bins; Usable
  // then checks the arrays that are really read.
  if (showSideChain && sideChain.pointCount != 0 && DynamicBandForm()) {
    // Each kind as the other sources draw it: the maximum as a line, live and average filled.
    for (int k = 0; k < 3; ++k) {
      if (!sourceChannel[k]) continue;
      SpectrumCurve s = c;
      s.line = sideChainLine, s.fill = sideChainFill;
      s.source = &sideChain;
      s.channel = k;
      s.levelOffset = sideChainOffset;
      s.peakSlot = 2;
      s.drawFill = k != 0;
      PaintSpectrum(graphics, s);
    }
  } else if (showSideChain && sideChain.pointCount != 0) {
    SpectrumCurve s = c;
    s.line = sideChainLine, s.fill = sideChainFill;
    s.source = &sideChain;
    s.levelOffset = sideChainOffset;
    s.mode = analyserMode == 1 ? 0 : analyserMode;
    s.stripMode = 0;
    s.drawFill = true;
    PaintSpectrum(graphics, s);
  }
  if (!differenceDisplay && showSourceA && sourceA.pointCount != 0) {
    for (int k = 0; k < 3; ++k) {
      if (!sourceChannel[k]) continue;
      SpectrumCurve a = c;
      a.source = &sourceA;
      a.channel = k;
      a.line = k == 0 ? aLine1 : aLine23, a.fill = k == 0 ? aFill1 : aFill23;
      a.drawFill = k != 0;
      PaintSpectrum(graphics, a);
    }
  }
  // A band listen plays one region: the views that add the EQ to what is heard are off.
  const bool listening = BandEqForm() && highlightMode;
  // In the predictive view B is not measured: source A is drawn in its place and the equaliser's
  // response is added point by point. A band listen turns this off, and so does a held band drag
  // when measuredBWhileDragging is set.
  const bool predictive = replaceBWithEq && !listening && !(measuredBWhileDragging && bandDragHeld);
  const ScopeSource& b = predictive ? sourceA : sourceB;
  if (!differenceDisplay && showSourceB && b.pointCount != 0) {
    const bool compare = sideChainCompare == 1;
    // The side chain comparison wins over the reference difference, since a curve holds only one
    // reference.
    const bool againstReference = !compare && referenceDifference && !listening;
    for (int k = 0; k < 3; ++k) {
      if (!sourceChannel[k]) continue;
      SpectrumCurve s = c;
      s.source = &b;
      s.channel = k;
      s.peakSlot = 1;
      s.line = compare ? bSecondLine : againstReference ? (k == 0 ? diffLine1 : diffLine23) : k == 0 ? bLine1 : bLine23;
      s.fill = compare ? bSecondFill : againstReference ? (k == 0 ? diffFill1 : diffFill23) : k == 0 ? bFill1 : bFill23;
      s.drawFill = k != 0;
      s.addEqResponse = predictive && bandDisplay && (curveActive || !predictionFollowsCurveActive);
      const bool readsLive = s.addEqResponse && DynamicBandForm();
      // The read has to enclose the whole PaintSpectrum call, because the response is asked for
      // while its points are made. Nothing between begin and end returns, so the two stay paired.
      if (readsLive) beginCurveRead(curveUser);
      if (compare) {
        s.reference = &sideChain;
        s.referenceOffset = sideChainOffset;
      } else if (againstReference) {
        s.reference = &reference;
        s.referenceOffset = referenceLevel;
      }
      PaintSpectrum(graphics, s);
      if (readsLive) endCurveRead(curveUser);
    }
  }
  if (differenceDisplay && showSourceA && showSourceB && sourceA.pointCount != 0 && sourceB.pointCount != 0) {
    for (int k = 0; k < 3; ++k) {
      if (!sourceChannel[k]) continue;
      SpectrumCurve d = c;
      // B is the source and A the reference, so the curve shows B minus A: B at -20 dB over A at
      // -26 dB gives +6 dB.
      d.source = &sourceB;
      d.channel = k;
      d.peakSlot = DynamicBandForm() ? 2 : 1;
      d.line = k == 0 ? diffLine1 : diffLine23, d.fill = k == 0 ? diffFill1 : diffFill23;
      d.drawFill = k != 0;
      d.reference = &sourceA;
      d.referenceChannel = k;
      d.fillToZero = true;
      PaintSpectrum(graphics, d);
    }
  }
}

// Makes the points in the way the mode asks, records the peak, draws the curve and then the strip.
// Mode 0 takes a level from the bins at every fourth pixel, mode 1 interpolates the point list at
// every second pixel, and mode 2 makes one point a bin.
void IScope::PaintSpectrum(IGraphics* graphics, const SpectrumCurve& c) {
  const ScopeSource& src = *c.source;
  const int mode = c.mode;
  if (mode < 0 || mode > 2 || !Usable(src, c.channel, mode) || graphWidth <= 0 || graphHeight <= 0) return;
  // A reference without data for this mode is dropped, and the curve is then drawn as a plain
  // level on the sLo to sHi scale.
  const ScopeSource* ref = c.reference && Usable(*c.reference, c.referenceChannel, mode) ? c.reference : nullptr;
  const double nyquist = sampleRate / 2;
  const int binCount = src.binCount;
  // Bins per Hz: 2049 bins up to 24000 Hz give 0.0853, so 1000 Hz lies at bin 85.3. It is 0 when
  // there are no bins, which mode 1 allows, and the strip is then left out.
  const double u = binCount > 1 && nyquist > 0 ? (binCount - 1) / nyquist : 0;
  const double logLo = std::log10(fLo), span = std::log10(fHi) - logLo;
  // Equal pixel steps are equal frequency ratios: from 20 to 20000 Hz over 900 pixels, pixel 300
  // is 200 Hz.
  auto columnFrequency = [&](int p) { return std::pow(10.0, logLo + double(p) / graphWidth * span); };
  const double* bins = src.binLevels[c.channel];
  // A reference never reads past its own bins.
  const int refLast = ref ? std::min(binCount, ref->binCount) - 1 : 0;

  std::vector<ScopeSpectrumPoint> points;
  points.reserve(mode == 0 ? graphWidth / 4 + 1 : mode == 1 ? graphWidth / 2 + 1 : std::max(binCount, 0));
  // A point a bin, many to a pixel column: the equaliser's response, smooth over a column, is
  // taken from the column's cached one instead of asked for each bin.
  const bool dense = mode == 2 && binCount > 2 * graphWidth;
  auto addPoint = [&](double f, double level, double refLevel) {
    if (c.addEqResponse) {
      // A bin outside the shown columns has no cached response, so it asks Response directly, as
      // does a curve that is not dense.
      const int column = dense ? Pixel(graphWidth * (std::log10(f) - logLo) / span) : -1;
      level += column >= 0 && column <= graphWidth ? ColumnResponse(column, replaceResponseChannel, -1)
                                                   : Response(f, replaceResponseChannel, -1);
    }
    ScopeSpectrumPoint p;
    p.frequency = f;
    // Kept without the reference, because the peak search and the strip work on the curve's own
    // level even when a difference is drawn.
    p.rawLevel = level;
    // Both sides are held to the floor first: -200 dB against -150 dB gives 0, not -50.
    p.level = ref ? std::max(level, kFloorDb) - std::max(refLevel + c.referenceOffset, kFloorDb) : level;
    // The tilt is in dB per octave and turns about 1000 Hz: 4.5 raises 4000 Hz by 9 dB. Holding f
    // to at least 1 Hz keeps the logarithm finite for bin 0.
    p.tilt = (std::log2(std::max(f, 1.0)) - std::log2(1000.0)) * spectrumTilt;
    p.x = graph.left + Pixel(graphWidth * (std::log10(f) - logLo) / span);
    p.yRawTilted = graph.bottom - Pixel(graphHeight * (p.tilt + level - sLo) / (sHi - sLo));
    // A difference has its own scale, eLo to eHi, and takes no tilt, since the same tilt on both
    // sides would cancel.
    p.y = ref ? graph.bottom - Pixel(graphHeight * (p.level - eLo) / (eHi - eLo)) : p.yRawTilted;
    points.push_back(p);
  };
  if (mode == 0 && u > 0) {
    for (int p = 0; p < graphWidth; p += 4) {
      double f = columnFrequency(p);
      if (f > nyquist) continue;
      f = std::clamp(f, 1.0, nyquist);
      // The range reaches one step to each side, to the neighbouring points, and is held to the
      // graph at its ends.
      const double f1 = columnFrequency(std::max(p - 4, 0)), f2 = columnFrequency(std::min(p + 4, graphWidth - 1));
      const double m = SpectrumRangeLevel(bins, f1, f, f2, 0, binCount - 1, u);
      const double r = ref && refLast > 0 ? MagnitudeDb(SpectrumRangeLevel(ref->binLevels[c.referenceChannel], f1, f, f2, 0, refLast, u)) : kFloorDb;
      addPoint(f, MagnitudeDb(m) + c.levelOffset, r);
    }
  } else if (mode == 1) {
    for (int p = 0; p < graphWidth; p += 2) {
      double f = columnFrequency(p);
      if (f > 22050) continue;
      // Columns above Nyquist fall back to it, and as x is made from f, their points share one
      // pixel: at 32000 Hz, columns from 16000 to 22050 Hz all land at 16000 Hz.
      f = std::clamp(f, 1.0, std::max(nyquist, 1.0));
      // The offset is 0 here because addPoint adds referenceOffset itself; passing it here too
      // would count it twice.
      const double r = ref ? ListLevelDb(*ref, c.referenceChannel, f, 0) : kFloorDb;
      addPoint(f, ListLevelDb(src, c.channel, f, c.levelOffset), r);
    }
  } else if (mode == 2 && u > 0) {
    for (int k = 0; k < binCount; ++k) {
      const double f = k / u;
      // Bins below fLo are kept, unlike those above fHi, so that the curve can enter from the left
      // edge; PaintSpectrumPoints skips the segments that lie wholly outside.
      if (f > fHi) continue;
      const double r = ref && k <= refLast ? MagnitudeDb(ref->binLevels[c.referenceChannel][k]) : kFloorDb;
      addPoint(f, MagnitudeDb(bins[k]) + c.levelOffset, r);
    }
  }

  const int count = int(points.size());
  // When no shown point rises above the floor, the slot gets -144 dB and 0 Hz, which
  // PaintPeakReadout refuses to draw.
  double bestLevel = kFloorDb, bestFrequency = 0;
  for (const ScopeSpectrumPoint& p : points)
    if (p.frequency >= fLo && p.frequency <= fHi && p.tilt + p.rawLevel > bestLevel) {
      bestLevel = p.tilt + p.rawLevel;
      bestFrequency = p.frequency;
    }
  if (c.peakSlot >= 0) {
    peakLevel[c.peakSlot] = bestLevel;
    peakFrequency[c.peakSlot] = bestFrequency;
  }

  if (dense) {
    // Points a pixel apart leave a Bezier nothing to smooth, and antialiasing nothing to soften
    // but a zigzag that costs most of a repaint to cover.
    const std::vector<ScopeSpectrumPoint> drawn = KeepColumnExtremes(points);
    PaintSpectrumPoints(graphics, c.line, c.fill, drawn.data(), int(drawn.size()), c.drawLine, c.drawFill, false,
                        c.fillToZero, false);
  } else {
    PaintSpectrumPoints(graphics, c.line, c.fill, points.data(), count, c.drawLine, c.drawFill, c.smooth,
                        c.fillToZero);
  }
  // The strip looks its points up by bin, so it needs bins even when the curve came from the point
  // list. It uses all the points, not the thinned ones of a dense curve.
  if (c.stripMode == 0 || u <= 0) return;
  // Every bin knows the last point at or below its frequency; the points rise in frequency, so
  // one pass over both serves (a point a bin, as the raw data has it, made this points x bins).
  std::vector<int> binToPoint(binCount, 0);
  // With points at 100 and 200 Hz and 0.1 bins per Hz, bins 0 to 19 belong to the first point and
  // the rest to the second.
  for (int b = 0, i = 0; b < binCount; ++b) {
    while (i + 1 < count && std::max(int(points[i + 1].frequency * u), 0) <= b) ++i;
    binToPoint[b] = i;
  }
  PaintLevelStrip(graphics, points.data(), count, binToPoint.data(), binCount, nyquist, u, bestLevel,
                  c.stripMode == 2, c.peakSlot);
}

void IScope::PaintSpectrumPoints(IGraphics* graphics, const IArgbColour& line, const IArgbColour& fill,
                                 const ScopeSpectrumPoint* points, int count, bool drawLine, bool drawFill,
                                 bool smooth, bool fillToZero, bool antialias) {
  const int zeroY = DbToY(0, 1 / (eHi - eLo));
  const int baseline = fillToZero ? zeroY : graph.bottom;
  // Points off the scale are held to the graph's edge, so lines and fills stay inside it.
  auto clamped = [&](const ScopeSpectrumPoint& p) {
    return Vec3{double(std::clamp(p.x, graph.left, graph.right)), double(std::clamp(p.y, graph.top, graph.bottom)), 0};
  };
  // The whole curve is one path and its fill one shape: drawing them piece by piece costs most
  // of a repaint.
  mPolyline.clear();
  // While these flags are set, PaintBezierCurve adds its pieces to the shared path and fills
  // instead of drawing them. They must be cleared before returning, or later direct calls would
  // only collect.
  mCollectLines = drawLine;
  mCollectFills = true;
  for (int k = 1; k < count; ++k) {
    const ScopeSpectrumPoint& a = points[k - 1];
    const ScopeSpectrumPoint& b = points[k];
    // Only a segment with both ends beyond the same edge is skipped; one that crosses the edge is
    // still drawn.
    if ((a.frequency < fLo && b.frequency < fLo) || (a.frequency > fHi && b.frequency > fHi)) continue;
    // The first and last segments have no outer neighbour, so the end point stands in for it.
    const Vec3 p0 = clamped(points[std::max(k - 2, 0)]), p1 = clamped(a), p2 = clamped(b),
               p3 = clamped(points[std::min(k + 1, count - 1)]);
    if (drawLine) {
      if (smooth) {
        // One step a pixel along the longer side, up to 10: a segment 4 wide and 25 high gets 10
        // steps, one 4 wide and 1 high gets 4.
        const int n = int(std::min(std::max(std::fabs(p1.x - p2.x), std::fabs(p1.y - p2.y)), 10.0));
        PaintBezierCurve(graphics, line, fill, p0, p1, p2, p3, baseline, n, 0.5, true, false, false, 1.0);
      } else {
        // y grows downwards, so the larger y keeps the line at or below zero: with zeroY at 200, a
        // y of 150 becomes 200 and 240 stays.
        const double y1 = fillToZero ? std::max(p1.y, double(zeroY)) : p1.y;
        const double y2 = fillToZero ? std::max(p2.y, double(zeroY)) : p2.y;
        AddSpectrumLine(Vec3{p1.x, y1, 0}, Vec3{p2.x, y2, 0});
      }
    }
    // A vertical segment covers no column, and the unsmoothed fill would divide by its zero width.
    if (drawFill && p1.x != p2.x) {
      if (smooth) {
        const int n = int(std::min(std::max(std::fabs(p1.x - p2.x), std::fabs(p1.y - p2.y)), 10.0));
        PaintBezierCurve(graphics, line, fill, p0, p1, p2, p3, baseline, n, 0.5, false, true, false, 1.0);
      } else {
        // The column at p2.x is left to the next segment, so that no column is filled twice. From
        // (10, 100) to (14, 120), column 11 gets y 105.
        for (int x = int(p1.x); x < int(p2.x); ++x) {
          int y = int(p1.y + (p2.y - p1.y) * (x - p1.x) / (p2.x - p1.x));
          if (fillToZero) y = std::max(y, zeroY);
          AddFill(graphics, fill, IBounds(x, std::min(y, baseline), x + 1, std::max(y, baseline)));
        }
      }
    }
  }
  mCollectFills = false;
  FlushFills(graphics, fill);
  // The path holds x and y in turn, so four numbers are the two points that the shortest line
  // needs.
  if (mCollectLines && mPolyline.size() >= 4)
    graphics->PaintPolyline(line, mPolyline.data(), int(mPolyline.size() / 2), 1.0, &blend, antialias);
  mCollectLines = false;
}

void IScope::PaintBezierCurve(IGraphics* graphics, const IArgbColour& line, const IArgbColour& fill, Vec3 p0, Vec3 p1,
                              Vec3 p2, Vec3 p3, int baseline, int segments, double tension, bool drawLine,
                              bool drawFill, bool discs, double thickness) {
  // The direction at p1 comes from its two neighbours, and the next segment uses the same one at
  // its start, so the curve passes through the points without a kink. With tension 0.5, p0 (0, 0),
  // p1 (4, 0) and p2 (8, 8), c1 is (6, 2).
  const Vec3 c1 = Vec3Add(p1, Vec3Scale(Vec3Sub(p2, p0), tension / 2));
  const Vec3 c2 = Vec3Sub(p2, Vec3Scale(Vec3Sub(p3, p1), tension / 2));
  // A segment of no length may ask for 0 steps, and the step position is divided by this count.
  const int n = std::max(segments, 1);
  auto at = [&](int i) {
    const Vec3 q = BezierPoint(p1, c1, c2, p2, double(i) / n);
    return Vec3{double(int(q.x + 0.5)), double(int(q.y + 0.5)), 0};
  };
  auto outside = [&](Vec3 q) { return q.x < graph.left || q.x > graph.right || q.y < graph.top || q.y > graph.bottom; };
  auto clamp = [&](Vec3 q) {
    return Vec3{std::clamp(q.x, double(graph.left), double(graph.right)), std::clamp(q.y, double(graph.top), double(graph.bottom)), 0};
  };
  // The end of the last line drawn, not of the last piece: a piece that moves less than a pixel is
  // held back, and the next line starts from here, so no gap opens.
  Vec3 lastDrawn = at(0);
  auto piece = [&](Vec3 q, Vec3 next) {
    if (drawFill) {
      // The curve can swing past its end points, so the column is held to the graph again here. It
      // is flat, at the height of the piece's start.
      const int x1 = std::clamp(int(q.x), graph.left, graph.right), x2 = std::clamp(int(next.x), graph.left, graph.right);
      const int y = std::clamp(int(q.y), graph.top, graph.bottom), base = std::clamp(baseline, graph.top, graph.bottom);
      const IBounds column(std::min(x1, x2), std::min(y, base), std::max(x1, x2), std::max(y, base));
      if (mCollectFills)
        AddFill(graphics, fill, column);
      else
        graphics->FillBounds(fill, column, &blend);
    }
    if (!drawLine || (outside(q) && outside(next))) return;
    q = clamp(q);
    next = clamp(next);
    if (discs) {
      PaintDottedLine(graphics, q.x, q.y, next.x, next.y, thickness, line);
    } else if (std::fabs(next.x - lastDrawn.x) + std::fabs(next.y - lastDrawn.y) >= 1) {
      if (mCollectLines)
        AddSpectrumLine(lastDrawn, next);
      else
        graphics->PaintLineColourAlpha(line, lastDrawn.x, lastDrawn.y, next.x, next.y, &blend, true);
      lastDrawn = next;
    }
  };
  Vec3 last = at(0);
  // Leaves the last piece to the call after the loop, which ends exactly on p2 instead of a
  // rounded point. With one step the loop does not run.
  for (int i = 0; i <= n - 2; ++i) {
    const Vec3 next = at(i + 1);
    piece(at(i), next);
    last = next;
  }
  piece(last, p2);
}

void IScope::PaintDottedLine(IGraphics* graphics, double x1, double y1, double x2, double y2, double radius,
                             const IArgbColour& colour) {
  // Steps along the longer side, so that neighbouring circles are at most about a pixel apart: (0,
  // 0) to (6, 3) takes 7 circles. Equal ends give one.
  const int n = int(std::max(std::fabs(x2 - x1), std::fabs(y2 - y1)));
  for (int i = 0; i <= n; ++i) {
    const double t = n > 0 ? double(i) / n : 0;
    graphics->PaintCircle(colour, int(std::lround(x1 + t * (x2 - x1))), int(std::lround(y1 + t * (y2 - y1))),
                          float(radius), &blend, true);
  }
}

void IScope::PaintLevelStrip(IGraphics* graphics, const ScopeSpectrumPoint* points, int count, const int* binToPoint,
                             int binCount, double nyquist, double binsPerHz, double peak, bool relative, int peakSlot) {
  // Levels are interpolated between neighbouring points: a single point has no neighbour.
  if (count < 2 || binCount < 1) return;
  const double range = sHi - sLo;
  const int y0 = graph.bottom - (peakSlot == 0 ? len67 : len48);
  const double logLo = std::log10(fLo), span = std::log10(fHi) - logLo;
  for (int i = 0; i < graphWidth; ++i) {
    const double f = std::pow(10.0, logLo + double(i) / graphWidth * span);
    if (f > nyquist) continue;
    // Goes from column to frequency to bin to point, so no search is needed for each column.
    int j = std::clamp(binToPoint[std::clamp(int(f * binsPerHz), 0, binCount - 1)], 0, count - 1);
    // The last point has no right neighbour, so the line through the last two points is carried on
    // beyond it.
    if (j == count - 1) --j;
    const ScopeSpectrumPoint& a = points[j];
    const ScopeSpectrumPoint& b = points[j + 1];
    const double va = a.rawLevel + a.tilt, vb = b.rawLevel + b.tilt;
    const double df = b.frequency - a.frequency;
    double v = df != 0 ? va + (vb - va) * (f - a.frequency) / df : va;
    double e;
    // The relative strip gives the curve's own peak the top colour: with a range of 90 and a peak
    // of -20 dB, -65 dB becomes -45 and e is 0.5. A peak of -90 dB or less is not taken off, so
    // near silence does not light up.
    if (relative) {
      if (peak > -90) v -= peak;
      v = std::clamp(v, -range, 0.0);
      e = (v + range) / range;
    } else {
      v = std::clamp(v, sLo, sHi);
      e = (v - sLo) / range;
    }
    // A column of its own colour: filled as the box its line covers, which costs a fraction of a
    // translucent stroke.
    const IArgbColour colour = StripColour(e);
    const IBlendSpec columnBlend(blend.mode, colour.A / 255.0f);
    graphics->FillBounds(colour, IBounds(graph.left + i, y0, graph.left + i + 1, y0 + len16 + 1), &columnBlend);
  }
}

// Reads what PaintSpectrum last stored in the slot, so the curves must be painted first for the
// read-out to match them.
void IScope::PaintPeakReadout(IGraphics* graphics) {
  const int slot = peakReadoutMode == 2 ? 1 : 0;
  const double f = peakFrequency[slot], level = peakLevel[slot];
  // Written as negations so that not-a-number is turned away too; f must be above 0 for the
  // logarithm.
  if (!(level > -90) || !(f > 0)) return;
  const double logLo = std::log10(fLo), span = std::log10(fHi) - logLo;
  const int x = graph.left + Pixel((std::log10(f) - logLo) / span * graphWidth);
  // The stored level includes the tilt, so it goes on the same scale as yRawTilted.
  const int y = graph.bottom - Pixel((level - sLo) / (sHi - sLo) * graphHeight);
  if (InGraph(x, y)) graphics->PaintCircle(peakDot, x, y, 2.0f, &blend, true);

  auto width = [&](const char* sample) {
    IBounds r;
    graphics->MeasureText(&mPeakFont, sample, &r);
    return r.Width();
  };
  char text[40];
  // The box is sized by a fixed sample rather than the actual text, so it does not change width as
  // the frequency moves.
  const int w1 = width("99999Hz");
  const int right = graph.right - len32;
  IBounds box(right - w1, graph.top, right, graph.top + fontPeak);
  graphics->FillBounds(readoutBackground, IBounds(box.left - len5, box.top, box.right + len5, box.bottom), &blend);
  std::snprintf(text, sizeof text, "%.0lfHz", f);
  graphics->PaintText(&mPeakFont, text, &box);

  char note[kNoteTextSize], cents[kNoteTextSize];
  int octave = 0;
  FrequencyToNoteText(f, note, cents, &octave);
  const int w2 = width(octave > 9 ? "A#10 +99C" : "A#9  +99C");
  const int noteRight = right - w1 - len10;
  box = IBounds(noteRight - w2, graph.top, noteRight, graph.top + fontPeak);
  graphics->FillBounds(readoutBackground, IBounds(box.left - len5, box.top, box.right + len5, box.bottom), &blend);
  std::snprintf(text, sizeof text, "%s %s", note, cents);
  graphics->PaintText(&mPeakFont, text, &box);
}
