// The plot layers of the history graph: time grid, target line, alert and marker strips, curves
// and bands on cairo layers, the distribution panel, the integrated-loudness line, the cursor
// read-out and the overview strip. Everything that covers many entries reads them a pixel
// column at a time through the history summaries.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/loudness/display/IGraphControl.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/InterpolateColour.h"

struct IGraphControl::Window {
  int e = 1;  // stride of the distribution and the read-out search
  int end = 0, first = 0, newest = 0;
  int spanTenths = 1;
  int64_t tNewest = 0;
  // Plot x of a time stamp.
  int X(const IBounds& plot, int64_t t) const noexcept {
    return plot.right - int(double(tNewest - t) / spanTenths * plot.Width());
  }
};

struct IGraphControl::Column {
  int x = 0;
  int begin = 0, end = 0;
  HistorySpan live, stored;
  const HistoryEntry* last = nullptr;
  const HistoryEntry* storedLast = nullptr;  // null where the stored list holds none of these entries
};

namespace {

struct Point {
  double x, y;
};

void SetColour(cairo_t* cr, const IArgbColour& c, int alpha) {
  cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, std::clamp(alpha, 0, 255) / 255.0);
}

// A path through the points, smoothed where they lie apart, straight where they are a column or
// two apart (where a curve could show nothing more).
void TracePath(cairo_t* cr, const IBounds& origin, const std::vector<Point>& p, bool move) {
  if (p.empty()) return;
  if (move)
    cairo_move_to(cr, p[0].x - origin.left, p[0].y - origin.top);
  else
    cairo_line_to(cr, p[0].x - origin.left, p[0].y - origin.top);
  const size_t n = p.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const Point& a = p[i];
    const Point& b = p[i + 1];
    if (b.x - a.x <= 2.0) {
      cairo_line_to(cr, b.x - origin.left, b.y - origin.top);
      continue;
    }
    const Point& before = i > 0 ? p[i - 1] : a;
    const Point& after = i + 2 < n ? p[i + 2] : b;
    CurveSegment(cr, origin, before.x, before.y, a.x, a.y, b.x, b.y, after.x, after.y);
  }
}

int64_t TimeAt(const LoudnessHistory& list, int i) { return list.At(i)->TimeInTenths(); }

// First index in [lo, hi) whose predicate is false, for a predicate true on a prefix.
template <class Pred>
int PartitionPoint(int lo, int hi, Pred pred) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (pred(mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace

bool IGraphControl::FindWindow(Window* w) const {
  w->spanTenths = SpanTenths(timeFactor);
  const int shown = 10 * (w->spanTenths / 10);
  w->e = Step();
  if (mCount < 2 * w->e) return false;
  const int n = follow ? mCount : std::min(viewEnd, mCount);
  w->end = w->e * (n / w->e);
  if (w->end < 2 * w->e) return false;
  w->newest = w->end - 1;
  w->first = w->e * (std::max(w->end - shown, 0) / w->e);
  w->tNewest = TimeAt(*history, w->newest);
  return true;
}

int IGraphControl::FindEntryAtTime(int start, int end, int stride, int64_t time) const noexcept {
  if (!history || start >= end) return -1;
  for (int i = start; i < end; i += std::max(stride, 1)) {
    const HistoryEntry* e = history->At(i);
    if (!e) return -1;
    if (time < e->TimeInTenths()) return i - 1;
  }
  return -1;
}

bool IGraphControl::BuildColumns(const Window& w, std::vector<Column>* columns) {
  columns->clear();
  const int width = plotArea.Width();
  if (width <= 0) return true;
  const LoudnessHistory& list = *history;
  // Column k (x = plot right - k) holds the entries with trunc((tNewest - t) / span * width) == k.
  const auto key = [&](int i) { return int(double(w.tNewest - TimeAt(list, i)) / w.spanTenths * width); };
  int hi = w.end;
  for (int k = 0; k <= width && hi > w.first; ++k) {
    const int lo = PartitionPoint(w.first, hi, [&](int i) { return key(i) > k; });
    if (lo < hi) {
      Column c;
      c.x = plotArea.right - k;
      c.begin = lo;
      c.end = hi;
      c.live = mSummary.Span(list, lo, hi);
      c.last = list.At(hi - 1);
      if (storedHistory && lo < mStoredCount) {
        const int storedEnd = std::min(hi, mStoredCount);
        c.stored = mStoredSummary.Span(*storedHistory, lo, storedEnd);
        c.storedLast = storedHistory->At(storedEnd - 1);
      }
      columns->push_back(c);
    }
    hi = lo;
  }
  std::reverse(columns->begin(), columns->end());
  for (const Column& c : *columns)
    if (c.live.latest > w.tNewest) return false;  // entries out of time order
  return true;
}

void IGraphControl::PaintTimeGrid(IGraphics* g, const Window& w) {
  const int interval = timeFactor < 0.3 ? 1 : std::max(int(5 * timeFactor), 5);
  const LoudnessHistory& list = *history;
  // Only seconds within the span can land right of the plot's left edge.
  const int64_t from = std::max(TimeAt(list, w.first), w.tNewest - w.spanTenths) / 10;
  for (int64_t sec = (from + interval - 1) / interval * interval; sec * 10 <= w.tNewest; sec += interval) {
    const int i = PartitionPoint(w.first, w.end, [&](int j) { return TimeAt(list, j) < sec * 10; });
    if (i >= w.end) break;
    const HistoryEntry& e = *list.At(i);
    if (e.TimeInTenths() / 10 != sec) continue;  // no entry carries this second
    const int x = w.X(plotArea, e.TimeInTenths());
    if (x <= plotArea.left) continue;
    g->FillBounds(majorGrid, IBounds(x, plotArea.top, x + 1, plotArea.bottom), &blend);
    if (x - 5 * fp <= plotArea.left) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", e.integers[HistoryEntry::kHours],
                  e.integers[HistoryEntry::kMinutes], e.integers[HistoryEntry::kSeconds]);
    IBounds box(x - 2 * fp, plotArea.top - fp, x, plotArea.top);
    g->PaintText(&labelStyle, text, &box);
  }
}

void IGraphControl::PaintTargetLine(IGraphics* g) {
  if (!showTarget) return;
  const int y = plotArea.bottom - int(plotArea.Height() * targetPosition);
  if (y > plotArea.top && y < plotArea.bottom)
    g->FillBounds(colours[kTargetLine], IBounds(plotArea.left, y, plotArea.right, y + 1), &blend);
}

void IGraphControl::PaintAlertStrips(IGraphics* g, const std::vector<Column>& columns) {
  const int w = std::max(fp / 10, 1);
  for (const Column& c : columns) {
    const IBounds box(c.x - w, plotArea.top, c.x + w, plotArea.top + 4 * w);
    const bool stored = c.storedLast && showStored;
    const auto fill = [&](int colour) { g->FillBounds(colours[colour], box, &blend); };
    if (rangeAlerts) {
      if (stored && c.stored.Has(HistorySpan::kRangeAlert)) fill(kSecondaryLine);
      if (c.live.Has(HistorySpan::kRangeAlert)) fill(kMaximumAlert);
    }
    if (loudnessAlerts) {
      if (stored && c.stored.Has(HistorySpan::kLoudnessMin | HistorySpan::kLoudnessMax)) fill(kSecondaryLine);
      if (c.live.Has(HistorySpan::kLoudnessMin)) fill(kMinimumAlert);
      if (c.live.Has(HistorySpan::kLoudnessMax)) fill(kMaximumAlert);
    }
    if (peakAlerts) {
      if (stored && c.stored.Has(HistorySpan::kPeakAlert)) fill(kSecondaryLine);
      if (c.live.Has(HistorySpan::kPeakAlert)) fill(kMaximumAlert);
    }
    if (c.live.Has(HistorySpan::kMarker))
      g->FillBounds(colours[kMarkerColour], IBounds(c.x, plotArea.top, c.x + 1, plotArea.bottom), &blend);
  }
}

bool IGraphControl::PaintCurvesAndBands(IGraphics* g, const Window& w, const std::vector<Column>& columns) {
  const double s = guiScale;
  const IBounds& plot = plotArea;
  const bool withPanel = distributionMode > 0 && panel.Width() > 0;
  enum { S1, S2, S3, S4, S5, P1, P2, kLayers };
  cairo_surface_t* surfaces[kLayers] = {};
  cairo_t* cr[kLayers] = {};
  const double widths[kLayers] = {std::max(1.5 * s, 1.5), std::max(3 * s, 2.0), std::max(s, 1.0), std::max(s, 1.0),
                                  1.0, std::max(1.5 * s, 1.5), std::max(s, 1.0)};
  for (int k = 0; k < kLayers; ++k) {
    if ((k == P1 || k == P2) && !withPanel) continue;
    surfaces[k] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max((k >= P1 ? panel : plot).Width(), 1),
                                             std::max((k >= P1 ? panel : plot).Height(), 1));
    cr[k] = cairo_create(surfaces[k]);
    cairo_set_line_width(cr[k], widths[k]);
    cairo_set_line_cap(cr[k], CAIRO_LINE_CAP_ROUND);
  }

  // A curve's points per column: the column's extremes and its last value when it holds several.
  const auto points = [&](HistorySpan::Series series, bool stored, std::vector<Point>* out) {
    out->clear();
    for (const Column& c : columns) {
      const HistoryEntry* last = stored ? c.storedLast : c.last;
      if (!last) continue;
      const HistorySpan& span = stored ? c.stored : c.live;
      const double end = PlotY(HistorySpan::Value(*last, series) - levels.offset);
      if (span.count > 1 && span.low[series] != span.high[series]) {
        out->push_back({double(c.x), double(PlotY(span.high[series] - levels.offset))});
        out->push_back({double(c.x), double(PlotY(span.low[series] - levels.offset))});
      }
      out->push_back({double(c.x), end});
    }
  };
  std::vector<Point> curve;

  if (columns.size() >= 2) {
    // Bands on S5: the range band between its edges, dialogue presence from the bottom.
    const int n = int(columns.size());
    if (showLRA) {
      cairo_t* c5 = cr[S5];
      for (int i = 0; i < n; ++i)
        cairo_line_to(c5, columns[i].x - plot.left, PlotY(columns[i].live.high[HistorySpan::kRangeHigh] - levels.offset) - plot.top);
      for (int i = n - 1; i >= 0; --i)
        cairo_line_to(c5, columns[i].x - plot.left, PlotY(columns[i].live.low[HistorySpan::kRangeLow] - levels.offset) - plot.top);
      cairo_close_path(c5);
      SetColour(c5, colours[kRangeBand], colours[kRangeBand].A - 64);
      cairo_fill(c5);
    }
    if (showPresence) {
      cairo_t* c5 = cr[S5];
      const double h = plot.Height();
      cairo_move_to(c5, columns[0].x - plot.left, h);
      for (int i = 0; i + 1 < n; ++i) {
        const double fraction = std::clamp(double(columns[i].live.high[HistorySpan::kPresence]), 0.0, 1.0);
        const double y = plot.bottom - int(h * fraction) - plot.top;
        cairo_line_to(c5, columns[i].x - plot.left, y);
        cairo_line_to(c5, columns[i + 1].x - plot.left, y);
      }
      cairo_line_to(c5, columns[n - 1].x - plot.left, h);
      cairo_close_path(c5);
      SetColour(c5, colours[kPresence], colours[kPresence].A - 64);
      cairo_fill(c5);
    }
    // Ratio bands centred on the display's middle, coloured by the ratio against its width; runs
    // of one colour are one polygon.
    const auto ratioBand = [&](HistorySpan::Series series, double width) {
      for (double edge : {levels.mid - width / 2, levels.mid + width / 2}) {
        const int y = plot.bottom - int(plot.Height() * levels.Position(edge));
        if (y > plot.top && y < plot.bottom)
          g->FillBounds(colours[kRatioGuide], IBounds(plot.left, y, plot.right, y + 1), &blend);
      }
      const auto ratio = [&](int i) { return std::max(double(columns[i].live.high[series]), 0.0); };
      const auto colourOf = [&](int i) {
        return InterpolateColour(colours[kRatioHigh], colours[kRatioLow], 1.5 * width, 0.5 * width,
                                 std::max(ratio(i), ratio(i + 1)));
      };
      cairo_t* c5 = cr[S5];
      for (int i = 0; i + 1 < n;) {
        const IArgbColour colour = colourOf(i);
        int j = i + 1;
        while (j + 1 < n && colourOf(j) == colour) ++j;
        for (int k = i; k <= j; ++k)
          cairo_line_to(c5, columns[k].x - plot.left, PlotY(levels.mid + ratio(k) / 2) - plot.top);
        for (int k = j; k >= i; --k)
          cairo_line_to(c5, columns[k].x - plot.left, PlotY(levels.mid - ratio(k) / 2) - plot.top);
        cairo_close_path(c5);
        SetColour(c5, colour, colour.A);
        cairo_fill(c5);
        i = j;
      }
    };
    if (showPLR) ratioBand(HistorySpan::kPlr, plrWidth);
    if (showPSR) ratioBand(HistorySpan::kPsr, psrWidth);
  }

  // Curves: SL filled with ML as a thin line over it when both are on, else the one that is on.
  const bool main = showSL || showML;
  const HistorySpan::Series mainSeries = showSL ? HistorySpan::kShortTerm : HistorySpan::kMomentary;
  double fillStart = 0, fillEnd = 0;
  if (main) {
    if (showStored && storedHistory) {
      points(mainSeries, true, &curve);
      TracePath(cr[S4], plot, curve, true);
    }
    points(mainSeries, false, &curve);
    TracePath(cr[S2], plot, curve, true);
    TracePath(cr[S3], plot, curve, true);
    if (!curve.empty()) {
      fillStart = curve.front().x;
      fillEnd = curve.back().x;
    }
    if (showSL && showML) {
      points(HistorySpan::kMomentary, false, &curve);
      TracePath(cr[S1], plot, curve, true);
    }
  }
  if (withPanel) BuildDistribution(w, cr[P1], cr[P2]);

  // Finishing: the area under the main curve in the zone colours, its stroke in them stronger.
  const int h = plot.Height();
  if (main && fillEnd > fillStart) {
    cairo_line_to(cr[S3], fillEnd - plot.left, h);
    cairo_line_to(cr[S3], fillStart - plot.left, h);
    cairo_close_path(cr[S3]);
    cairo_pattern_t* area = ZoneGradient(h, 0);
    cairo_set_source(cr[S3], area);
    cairo_fill_preserve(cr[S3]);
    cairo_pattern_destroy(area);
  }
  cairo_pattern_t* stroke = ZoneGradient(h, -96);
  cairo_set_source(cr[S2], stroke);
  cairo_stroke(cr[S2]);
  for (int k : {S1, S4}) {
    SetColour(cr[k], colours[kSecondaryLine], colours[kSecondaryLine].A);
    cairo_stroke(cr[k]);
  }
  if (withPanel) {
    if (distributionMode <= kDistributionML) {
      cairo_close_path(cr[P2]);
      cairo_pattern_t* area = ZoneGradient(h, 0);
      cairo_set_source(cr[P2], area);
      cairo_fill_preserve(cr[P2]);
      cairo_pattern_destroy(area);
      cairo_set_source(cr[P1], stroke);
    } else {
      cairo_close_path(cr[P2]);
      SetColour(cr[P2], colours[kRangeBand], colours[kRangeBand].A - 128);
      cairo_fill_preserve(cr[P2]);
      SetColour(cr[P1], colours[kRangeBand], colours[kRangeBand].A - 32);
    }
    cairo_stroke(cr[P1]);
  }
  cairo_pattern_destroy(stroke);

  for (int k : {S5, S1, S4, S3, S2}) g->BlitCairoSurface(surfaces[k], plot);
  if (withPanel)
    for (int k : {P2, P1}) g->BlitCairoSurface(surfaces[k], panel);
  for (int k = 0; k < kLayers; ++k) {
    if (cr[k]) cairo_destroy(cr[k]);
    if (surfaces[k]) cairo_surface_destroy(surfaces[k]);
  }
  return true;
}

void IGraphControl::BuildDistribution(const Window& w, cairo_t* outline, cairo_t* area) {
  const int nBins = int(bins.size());
  std::fill(bins.begin(), bins.end(), 0);
  int most = 0;
  const auto count = [&](double displayed) {
    if (levels.range == 0.0) return;
    const int bin = int(std::floor((displayed - levels.bottom) / levels.range * nBins + 0.5));
    if (bin >= 0 && bin < nBins) most = std::max(most, ++bins[size_t(bin)]);
  };
  for (int i = w.first; i < w.end; i += w.e) {
    const HistoryEntry* u = history->At(i);
    if (!u) break;
    const double* v = u->values;
    switch (distributionMode) {
      case kDistributionIL: count(u->integrated - levels.offset); break;
      case kDistributionSL: count(v[HistoryEntry::kShortTerm] - levels.offset); break;
      case kDistributionML: count(v[HistoryEntry::kMomentary] - levels.offset); break;
      case kDistributionLRA:
        count(v[HistoryEntry::kRangeLow] - levels.offset);
        count(v[HistoryEntry::kRangeHigh] - levels.offset);
        break;
      case kDistributionPLR:
      case kDistributionPSR: {
        const double p = std::max(v[distributionMode == kDistributionPLR ? HistoryEntry::kPlr : HistoryEntry::kPsr], 0.0);
        count(levels.mid - p / 2);
        count(levels.mid + p / 2);
        break;
      }
      default: break;
    }
  }
  const IBounds& d = panelPlot;
  const auto point = [&](int j) {
    const double x = d.right - (most > 0 ? int(double(bins[size_t(j)]) / most * d.Width()) : 0);
    const double y = d.bottom - int(std::clamp(levels.range != 0.0 ? j / levels.range : 0.0, 0.0, 1.0) * d.Height());
    return Point{x, y};
  };
  for (cairo_t* cr : {outline, area}) {
    cairo_line_to(cr, d.right - panel.left, d.bottom - panel.top);
    for (int k = 0; k + 1 < nBins; ++k) {
      const Point p0 = point(k > 0 ? k - 1 : k), p1 = point(k), p2 = point(k + 1),
                  p3 = point(k + 2 < nBins ? k + 2 : k + 1);
      CurveSegment(cr, panel, p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    }
    cairo_line_to(cr, d.right - panel.left, d.top - panel.top);
  }
}

void IGraphControl::PaintIntegratedLine(IGraphics* g, const Window& w) {
  if (!showIL) return;
  const HistoryEntry* e = history->At(follow ? w.newest : std::max(frozenCount - 1, 0));
  if (!e) return;
  const double il =
      (e->gatingMode == HistoryEntry::kDialogueGated ? e->values[HistoryEntry::kDialogueIntegrated] : e->integrated) -
      levels.offset;
  const int y = PlotY(il);
  if (y > plotArea.top && y < plotArea.bottom)
    g->FillBounds(colours[kIntegratedLine], IBounds(plotArea.left, y, plotArea.right, y + 2), &blend);
}

bool IGraphControl::ReadoutLines(int idx, HeapString lines[8], int* count) const {
  const HistoryEntry* u = history ? history->At(idx) : nullptr;
  if (!u) return false;
  const HistoryEntry* p = storedHistory ? storedHistory->At(idx) : nullptr;
  const char* suffix = u->gatingMode == HistoryEntry::kDialogueGated ? "D" : "";
  const double* v = u->values;
  const double off = levels.offset;
  constexpr int kMax = 63;
  lines[0].SetFormatted(kMax, "Time: %02d:%02d:%02d.%01d", u->integers[HistoryEntry::kHours],
                        u->integers[HistoryEntry::kMinutes], u->integers[HistoryEntry::kSeconds],
                        u->integers[HistoryEntry::kTenths]);
  // One value, or the live and the stored one.
  const auto line = [&](HeapString& out, const char* name, double live, double stored) {
    if (p)
      out.SetFormatted(kMax, "%s: %.01lf/%.01lf", name, live, stored);
    else
      out.SetFormatted(kMax, "%s: %.01lf", name, live);
  };
  char name[8];
  std::snprintf(name, sizeof name, "IL%s", suffix);
  line(lines[1], name, u->integrated - off, p ? p->integrated - off : 0.0);
  line(lines[2], "SL", v[HistoryEntry::kShortTerm] - off, p ? p->values[HistoryEntry::kShortTerm] - off : 0.0);
  line(lines[3], "ML", v[HistoryEntry::kMomentary] - off, p ? p->values[HistoryEntry::kMomentary] - off : 0.0);
  std::snprintf(name, sizeof name, "LRA%s", suffix);
  if (v[HistoryEntry::kRange] > -144.0)
    line(lines[4], name, v[HistoryEntry::kRange], p ? p->values[HistoryEntry::kRange] : 0.0);
  else
    lines[4].SetFormatted(kMax, p ? "%s: -/-" : "%s: -", name);
  line(lines[5], "PLR", std::max(v[HistoryEntry::kPlr], 0.0), p ? p->values[HistoryEntry::kPlr] : 0.0);
  line(lines[6], "PSR", std::max(v[HistoryEntry::kPsr], 0.0), p ? p->values[HistoryEntry::kPsr] : 0.0);
  *count = 7;
  if (u->peakMode == 0) {
    line(lines[7], "PK", v[HistoryEntry::kMaxSamplePeak], p ? p->values[HistoryEntry::kMaxSamplePeak] : 0.0);
    *count = 8;
  } else if (u->peakMode == 1) {
    line(lines[7], "TP", v[HistoryEntry::kMaxTruePeak], p ? p->values[HistoryEntry::kMaxTruePeak] : 0.0);
    *count = 8;
  }
  return true;
}

bool IGraphControl::PaintReadout(IGraphics* g, const Window& w) {
  const IBounds& plot = plotArea;
  if (!hover || mouseX <= plot.left || mouseX >= plot.right) return true;
  const int64_t time =
      w.tNewest - int64_t(double(plot.right - mouseX) / plot.Width() * w.spanTenths);
  const int idx = FindEntryAtTime(w.first, w.end, w.e, time);
  if (idx < 0) return true;
  g->FillBounds(accentColour, IBounds(mouseX, plot.top, mouseX + 1, plot.bottom), &blend);
  const int width = 17 * fc / 2, height = 9 * fc / 2;
  IBounds box(mouseX - width / 2, mouseY - 2 * height, mouseX + width / 2, mouseY);
  if (box.right > plot.right) box.right = plot.right, box.left = plot.right - width;
  if (box.left < plot.left) box.left = plot.left, box.right = plot.left + width;
  if (box.top < plot.top) box.top = plot.top, box.bottom = plot.top + 9 * fc;
  if (box.bottom > plot.bottom) box.bottom = plot.bottom, box.top = plot.bottom - 9 * fc;
  const int radius = fc / 6;
  g->FillRoundedBounds(IArgbColour(128, 0, 0, 0), box, &blend, radius);
  g->PaintRoundedBounds(accentColour, box, &blend, radius);
  HeapString lines[8];
  int count = 0;
  if (!ReadoutLines(idx, lines, &count)) return true;
  const int h = fc / 2;
  for (int k = 0; k < count; ++k) {
    IBounds r(box.left + h, box.top + h + k * fc, box.left + h + width, box.top + h + (k + 1) * fc);
    g->PaintText(&readoutStyle, lines[k].Get(), &r);
  }
  return true;
}

bool IGraphControl::PaintOverview(IGraphics* g, const Window& w) {
  const IBounds& strip = timeStrip;
  g->PaintBoundsFrame(majorGrid, strip, &blend);
  const int m = follow ? mCount : std::min(frozenCount, mCount);
  const int a = w.e * (m / w.e);
  if (a - 1 < 0) return true;
  const LoudnessHistory& list = *history;
  const int64_t tFirst = TimeAt(list, 0), tLast = TimeAt(list, a - 1);
  const int width = strip.Width();
  // One entry, or all at one time: everything at the left edge.
  const auto xs = [&](int64_t t) {
    return strip.left + (tLast > tFirst ? int(double(t - tFirst) / double(tLast - tFirst) * width) : 0);
  };
  struct Cell {
    int x;
    HistorySpan span;
    const HistoryEntry* last;
  };
  std::vector<Cell> cells;
  for (int lo = 0; lo < a;) {
    const int x = xs(TimeAt(list, lo));
    const int hi = PartitionPoint(lo + 1, a, [&](int i) { return xs(TimeAt(list, i)) <= x; });
    cells.push_back({x, mSummary.Span(list, lo, hi), list.At(hi - 1)});
    lo = hi;
  }
  const int tick = std::max(fp / 10, 1);
  const int sh = strip.Height();
  const auto stripY = [&](double displayed, int inset) {
    const int y = strip.bottom - int(sh * levels.ClampedPosition(displayed));
    return std::clamp(y, strip.top + inset, strip.bottom - inset);
  };
  for (const Cell& c : cells)
    if (c.span.Has(HistorySpan::kMarker))
      g->FillBounds(colours[kMarkerColour], IBounds(c.x, strip.top + 1, c.x + tick, strip.bottom - 1), &blend);
  const auto ratioBand = [&](HistorySpan::Series series, double bandWidth) {
    for (size_t j = 0; j + 1 < cells.size(); ++j) {
      if (cells[j].x < strip.left) continue;
      const double p = std::max(double(cells[j].span.high[series]), 0.0);
      const double next = std::max(double(cells[j + 1].span.high[series]), 0.0);
      IArgbColour colour = InterpolateColour(colours[kRatioHigh], colours[kRatioLow], 1.5 * bandWidth,
                                             0.5 * bandWidth, std::max(p, next));
      colour.A /= 2;
      g->FillBounds(colour, IBounds(cells[j].x, stripY(levels.mid + p / 2, 0), cells[j + 1].x, stripY(levels.mid - p / 2, 0)),
                    &blend);
    }
  };
  if (showPLR) ratioBand(HistorySpan::kPlr, plrWidth);
  if (showPSR) ratioBand(HistorySpan::kPsr, psrWidth);
  for (const Cell& c : cells) {
    const IBounds box(c.x, strip.top + 1, c.x + tick, strip.top + 2 * tick + 1);
    if (rangeAlerts && c.span.Has(HistorySpan::kRangeAlert)) g->FillBounds(colours[kMaximumAlert], box, &blend);
    if (loudnessAlerts && c.span.Has(HistorySpan::kLoudnessMin)) g->FillBounds(colours[kMinimumAlert], box, &blend);
    if (loudnessAlerts && c.span.Has(HistorySpan::kLoudnessMax)) g->FillBounds(colours[kMaximumAlert], box, &blend);
    if (peakAlerts && c.span.Has(HistorySpan::kPeakAlert)) g->FillBounds(colours[kMaximumAlert], box, &blend);
  }
  // The trace through each cell's extremes and its last value.
  const HistorySpan::Series series = !showSL && showML ? HistorySpan::kMomentary : HistorySpan::kShortTerm;
  const auto clampX = [&](int x) { return float(std::clamp(x, strip.left + 1, strip.right - 1)); };
  float lastX = 0, lastY = 0;
  for (size_t j = 0; j < cells.size(); ++j) {
    const Cell& c = cells[j];
    const float x = clampX(c.x);
    const float y = float(stripY(HistorySpan::Value(*c.last, series) - levels.offset, 1));
    if (c.span.count > 1)
      g->PaintLineF(colours[kSecondaryLine], x, float(stripY(c.span.high[series] - levels.offset, 1)), x,
                    float(stripY(c.span.low[series] - levels.offset, 1)), &blend);
    if (j > 0) g->PaintLineF(colours[kSecondaryLine], lastX, lastY, x, y, &blend);
    lastX = x;
    lastY = y;
  }
  // The view's window over the whole run.
  const int x1 = std::clamp(xs(TimeAt(list, w.first)), strip.left, strip.right);
  const int x2 = follow ? strip.right : std::clamp(xs(TimeAt(list, w.newest)), strip.left, strip.right);
  IArgbColour shade = accentColour;
  shade.A = 64;
  g->FillBounds(shade, IBounds(x1, strip.top, x2, strip.bottom), &blend);
  g->PaintBoundsFrame(accentColour, IBounds(x1, strip.top, x2, strip.bottom), &blend);
  return true;
}

bool IGraphControl::PaintGraph(IGraphics* g) {
  const bool withPanel = distributionMode > 0;
  g->PaintBoundsFrame(majorGrid, plotArea, &blend);
  if (withPanel) g->PaintBoundsFrame(majorGrid, panel, &blend);
  PaintLevelScale(g, withPanel);
  PaintZoneBackground(g, withPanel);
  Window w;
  if (!history || !FindWindow(&w)) return true;
  mSummary.Update(*history, mCount);
  if (storedHistory) mStoredSummary.Update(*storedHistory, mStoredCount);
  std::vector<Column> columns;
  const bool ordered = BuildColumns(w, &columns);
  PaintTimeGrid(g, w);
  PaintTargetLine(g);
  if (!ordered) return false;
  PaintAlertStrips(g, columns);
  PaintCurvesAndBands(g, w, columns);
  PaintIntegratedLine(g, w);
  PaintReadout(g, w);
  return PaintOverview(g, w);
}
