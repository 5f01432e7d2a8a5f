// The plot layers of the history graph: time grid, target line, alert and marker strips, curves
// and bands drawn in place on the editor's bitmap, the distribution panel, the integrated-loudness
// line, the cursor read-out and the overview strip. Everything that covers many entries reads
// them a pixel column at a time through the history summaries.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/loudness/display/GraphCanvas.h"
#include "dsp/loudness/display/IGraphControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/InterpolateColour.h"
#include "platform/graphics/RasterBitmap.h"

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
void TracePath(cairo_t* cr, const IBounds& origin, const std::vector<Point>& p) {
  if (p.empty()) return;
  cairo_move_to(cr, p[0].x - origin.left, p[0].y - origin.top);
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

uint32_t Premultiplied(const IArgbColour& c, int alpha) {
  const uint32_t a = uint32_t(std::clamp(alpha, 0, 255));
  return a << 24 | uint32_t(c.R & 255) * a / 255 << 16 | uint32_t(c.G & 255) * a / 255 << 8 | uint32_t(c.B & 255) * a / 255;
}

// Premultiplied source over destination, two channels at a time, rounded as pixman rounds
// x * keep / 255 so that runs match what cairo composites beside them.
uint32_t Over(uint32_t src, uint32_t dst) noexcept {
  const uint32_t keep = 255 - (src >> 24);
  if (keep == 0 || dst == 0) return src;
  const auto scale = [keep](uint32_t pair) {
    pair = pair * keep + 0x00800080u;
    return ((pair + ((pair >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  };
  return src + (scale(dst & 0x00ff00ffu) | scale((dst >> 8) & 0x00ff00ffu) << 8);
}

// A pixel column's rows from top to bottom (editor coordinates).
struct Run {
  int x;
  double top, bottom;
};

// Columns written straight into the canvas's pixels, one run after another from left to right:
// between two runs the edges go straight, and the pixel columns up to the next run take the
// colour of the run that starts them, per row from a table (rows from the canvas origin's top)
// or one colour.
class ColumnLayer {
 public:
  explicit ColumnLayer(const GraphCanvas& canvas) : mOrigin(canvas.Origin()), mClip(canvas.Clip()) {
    mBitmap = canvas.Bitmap();
    if (!mBitmap) return;
    mData = reinterpret_cast<uint8_t*>(mBitmap->Row(0));  // flushes cairo's pending drawing
    mStride = mBitmap->Stride();
  }
  ~ColumnLayer() {
    if (mBitmap) mBitmap->MarkDirty();
  }
  ColumnLayer(const ColumnLayer&) = delete;
  ColumnLayer& operator=(const ColumnLayer&) = delete;

  // The run, with the stretch from the previous run; the run's own column only when it ends.
  void Add(const Run& run, const uint32_t* rows, uint32_t colour, bool ends) {
    if (mHave) {
      for (int x = mLast.x; x < run.x; ++x) {
        const double t = double(x - mLast.x) / (run.x - mLast.x);
        Column(x, mLast.top + (run.top - mLast.top) * t, mLast.bottom + (run.bottom - mLast.bottom) * t, mRows, mColour);
      }
    }
    mLast = run;
    mRows = rows;
    mColour = colour;
    mHave = !ends;
    if (ends) Column(run.x, run.top, run.bottom, rows, colour);
  }
  // The run held flat up to x (not included).
  void Step(const Run& run, int x, uint32_t colour) {
    for (int c = run.x; c < x; ++c) Column(c, run.top, run.bottom, nullptr, colour);
  }

 private:
  void Column(int x, double top, double bottom, const uint32_t* rows, uint32_t colour) {
    if (!mData || x < mClip.left || x >= mClip.right) return;
    const int y0 = std::clamp(int(std::lround(top)), mClip.top, mClip.bottom);
    const int y1 = std::clamp(int(std::lround(bottom)), mClip.top, mClip.bottom);
    uint8_t* at = mData + ptrdiff_t(y0) * mStride + ptrdiff_t(x) * 4;
    for (int y = y0; y < y1; ++y, at += mStride) {
      uint32_t* p = reinterpret_cast<uint32_t*>(at);
      *p = Over(rows ? rows[y - mOrigin.top] : colour, *p);
    }
  }
  IBounds mOrigin, mClip;
  platform::RasterBitmap* mBitmap = nullptr;
  uint8_t* mData = nullptr;
  int mStride = 0;
  Run mLast{};
  const uint32_t* mRows = nullptr;
  uint32_t mColour = 0;
  bool mHave = false;
};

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

// The same, searching outwards from a guess first: entries come at a steady rate, so the
// boundary of the next pixel column lies about as far on as the last one did.
template <class Pred>
int PartitionNear(int lo, int hi, int guess, Pred pred) {
  guess = std::clamp(guess, lo, hi);
  if (guess < hi && pred(guess)) {
    int a = guess + 1, b = a;
    for (int step = 1; b < hi && pred(b); step *= 2) {
      a = b + 1;
      b = std::min(hi, b + step);
    }
    return PartitionPoint(a, b, pred);
  }
  int a = guess, b = guess;
  for (int step = 1; a > lo && !pred(a - 1); step *= 2) {
    b = a - 1;
    a = std::max(lo, a - step);
  }
  return PartitionPoint(a, b, pred);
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
  int last = std::max((w.end - w.first) / width, 1);  // entries in the last column
  for (int k = 0; k <= width && hi > w.first; ++k) {
    const int lo = PartitionNear(w.first, hi, hi - last, [&](int i) { return key(i) > k; });
    if (lo < hi) last = hi - lo;
    if (lo < hi) {
      Column c;
      c.x = plotArea.right - k;
      c.begin = lo;
      c.end = hi;
      c.live = mSummary.Span(list, lo, hi);
      c.last = list.At(hi - 1);
      if (storedHistory && showStored && lo < mStoredCount) {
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
  const int h = plot.Height();
  const bool withPanel = distributionMode > 0 && panel.Width() > 0;
  const auto flat = [](const IArgbColour& c, int alpha) { return Premultiplied(c, alpha); };
  const int n = int(columns.size());
  // Bottom to top: the ratio guides, the bands, the ML line, the stored curve, the area under the
  // main curve and the main curve.
  const auto ratioGuides = [&](double width) {
    for (double edge : {levels.mid - width / 2, levels.mid + width / 2}) {
      const int y = plot.bottom - int(h * levels.Position(edge));
      if (y > plot.top && y < plot.bottom)
        g->FillBounds(colours[kRatioGuide], IBounds(plot.left, y, plot.right, y + 1), &blend);
    }
  };
  if (n >= 2 && showPLR) ratioGuides(plrWidth);
  if (n >= 2 && showPSR) ratioGuides(psrWidth);
  GraphCanvas canvas(g, plot);
  cairo_t* cr = canvas.Context();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  if (n >= 2) {
    // The range band between its edges, dialogue presence up from the bottom.
    ColumnLayer layer(canvas);
    if (showLRA) {
      const uint32_t colour = flat(colours[kRangeBand], colours[kRangeBand].A - 64);
      for (int i = 0; i < n; ++i) {
        const HistorySpan& a = columns[i].live;
        const Run run{columns[i].x, double(PlotY(a.high[HistorySpan::kRangeHigh] - levels.offset)),
                      double(PlotY(a.low[HistorySpan::kRangeLow] - levels.offset))};
        layer.Add(run, nullptr, colour, i == n - 1);
      }
    }
    if (showPresence) {
      const uint32_t colour = flat(colours[kPresence], colours[kPresence].A - 64);
      for (int i = 0; i + 1 < n; ++i) {
        const double fraction = std::clamp(double(columns[i].live.high[HistorySpan::kPresence]), 0.0, 1.0);
        const double y = plot.bottom - int(h * fraction);
        layer.Step({columns[i].x, y, double(plot.bottom)}, columns[i + 1].x, colour);
      }
    }
    // Ratio bands centred on the display's middle, each stretch between two columns coloured by
    // the larger ratio of the two against the band's width.
    const auto ratioBand = [&](HistorySpan::Series series, double width) {
      const auto ratio = [&](int i) { return std::max(double(columns[i].live.high[series]), 0.0); };
      for (int i = 0; i < n; ++i) {
        const int pair = std::min(i, n - 2);
        const IArgbColour c = InterpolateColour(colours[kRatioHigh], colours[kRatioLow], 1.5 * width, 0.5 * width,
                                                std::max(ratio(pair), ratio(pair + 1)));
        const Run run{columns[i].x, double(PlotY(levels.mid + ratio(i) / 2)), double(PlotY(levels.mid - ratio(i) / 2))};
        layer.Add(run, nullptr, flat(c, c.A), i == n - 1);
      }
    };
    if (showPLR) ratioBand(HistorySpan::kPlr, plrWidth);
    if (showPSR) ratioBand(HistorySpan::kPsr, psrWidth);
  }

  // Curves: SL filled with ML as a thin line over it when both are on, else the one that is on.
  // Where columns hold several values a line is the run between their extremes, as thick as the
  // line; where each holds one, a smoothed line through them.
  const std::vector<uint32_t> areaRows = ZoneRows(h, 0), strokeRows = ZoneRows(h, -96);
  const std::vector<uint32_t> secondaryRows(size_t(std::max(h, 1)), flat(colours[kSecondaryLine], colours[kSecondaryLine].A));
  const auto curve = [&](HistorySpan::Series series, bool stored, double width, const std::vector<uint32_t>& rows,
                         bool zoned, bool withArea) {
    std::vector<Point> line;
    std::vector<Run> runs;
    bool several = false;
    const double half = width / 2.0;
    for (const Column& col : columns) {
      const HistoryEntry* last = stored ? col.storedLast : col.last;
      if (!last) continue;
      const HistorySpan& span = stored ? col.stored : col.live;
      line.push_back({double(col.x), double(PlotY(HistorySpan::Value(*last, series) - levels.offset))});
      runs.push_back({col.x, PlotY(span.high[series] - levels.offset) - half, PlotY(span.low[series] - levels.offset) + half});
      several = several || span.count > 1;
    }
    if (line.empty()) return;
    // The area under the curve, up to each column's highest value.
    if (withArea && several) {
      ColumnLayer layer(canvas);
      for (size_t i = 0; i < runs.size(); ++i)
        layer.Add({runs[i].x, runs[i].top + half, double(plot.bottom)}, areaRows.data(), 0, i + 1 == runs.size());
    } else if (withArea && line.size() >= 2) {
      TracePath(cr, plot, line);
      cairo_line_to(cr, line.back().x - plot.left, h);
      cairo_line_to(cr, line.front().x - plot.left, h);
      cairo_close_path(cr);
      cairo_pattern_t* zones = ZoneGradient(h, 0);
      cairo_set_source(cr, zones);
      cairo_fill(cr);
      cairo_pattern_destroy(zones);
    }
    if (several) {
      ColumnLayer layer(canvas);
      for (size_t i = 0; i < runs.size(); ++i) layer.Add(runs[i], rows.data(), 0, i + 1 == runs.size());
      return;
    }
    TracePath(cr, plot, line);
    cairo_pattern_t* zones = zoned ? ZoneGradient(h, -96) : nullptr;
    if (zones)
      cairo_set_source(cr, zones);
    else
      SetColour(cr, colours[kSecondaryLine], colours[kSecondaryLine].A);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    if (zones) cairo_pattern_destroy(zones);
  };
  if (showSL || showML) {
    const HistorySpan::Series main = showSL ? HistorySpan::kShortTerm : HistorySpan::kMomentary;
    if (showSL && showML) curve(HistorySpan::kMomentary, false, std::max(1.5 * s, 1.5), secondaryRows, false, false);
    if (showStored && storedHistory) curve(main, true, std::max(s, 1.0), secondaryRows, false, false);
    curve(main, false, std::max(3 * s, 2.0), strokeRows, true, true);
  }

  if (withPanel) {
    GraphCanvas panelCanvas(g, panel);
    cairo_t* pc = panelCanvas.Context();
    CountDistribution(w);
    // The area, closed along the panel's right edge, under its outline, which stays open there.
    TraceDistribution(pc);
    cairo_close_path(pc);
    const bool zoned = distributionMode <= kDistributionML;
    cairo_pattern_t* area = zoned ? ZoneGradient(h, 0) : nullptr;
    if (area)
      cairo_set_source(pc, area);
    else
      SetColour(pc, colours[kRangeBand], colours[kRangeBand].A - 128);
    cairo_fill(pc);
    if (area) cairo_pattern_destroy(area);
    TraceDistribution(pc);
    cairo_pattern_t* outline = zoned ? ZoneGradient(h, -96) : nullptr;
    if (outline)
      cairo_set_source(pc, outline);
    else
      SetColour(pc, colours[kRangeBand], colours[kRangeBand].A - 32);
    cairo_set_line_width(pc, std::max(1.5 * s, 1.5));
    cairo_set_line_cap(pc, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(pc);
    if (outline) cairo_pattern_destroy(outline);
  }
  return true;
}

std::vector<uint32_t> IGraphControl::ZoneRows(int height, int alphaDrop) const {
  // Row y's pixel centre against the zones' split positions, as the gradient of ZoneGradient.
  std::vector<uint32_t> rows(size_t(std::max(height, 1)));
  for (int y = 0; y < int(rows.size()); ++y) {
    const double p = (height - (y + 0.5)) / std::max(height, 1);
    int zone = 4;
    while (zone > 0 && p >= splitPositions[zone - 1]) --zone;
    rows[size_t(y)] = Premultiplied(halfZones[zone], halfZones[zone].A - alphaDrop);
  }
  return rows;
}

void IGraphControl::CountDistribution(const Window& w) {
  const int nBins = int(bins.size());
  std::fill(bins.begin(), bins.end(), 0);
  mMostInBin = 0;
  const auto count = [&](double displayed) {
    if (levels.range == 0.0) return;
    const int bin = int(std::floor((displayed - levels.bottom) / levels.range * nBins + 0.5));
    if (bin >= 0 && bin < nBins) mMostInBin = std::max(mMostInBin, ++bins[size_t(bin)]);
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
}

void IGraphControl::TraceDistribution(cairo_t* cr) const {
  const int nBins = int(bins.size());
  const int most = mMostInBin;
  const IBounds& d = panelPlot;
  const auto point = [&](int j) {
    const double x = d.right - (most > 0 ? int(double(bins[size_t(j)]) / most * d.Width()) : 0);
    const double y = d.bottom - int(std::clamp(levels.range != 0.0 ? j / levels.range : 0.0, 0.0, 1.0) * d.Height());
    return Point{x, y};
  };
  cairo_move_to(cr, d.right - panel.left, d.bottom - panel.top);
  for (int k = 0; k + 1 < nBins; ++k) {
    const Point p0 = point(k > 0 ? k - 1 : k), p1 = point(k), p2 = point(k + 1), p3 = point(k + 2 < nBins ? k + 2 : k + 1);
    CurveSegment(cr, panel, p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
  }
  cairo_line_to(cr, d.right - panel.left, d.top - panel.top);
}

void IGraphControl::PaintIntegratedLine(IGraphics* g, const Window& w) {
  if (!showIL) return;
  const HistoryEntry* e = history->At(follow ? w.newest : std::max(frozenCount - 1, 0));
  if (!e) return;
  // The integrated loudness of the entry's gating (the dialogue's in gating mode 3), as the
  // readouts show it.
  const double il = e->integrated - levels.offset;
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
  int last = std::max(a / std::max(width, 1), 1);
  for (int lo = 0; lo < a;) {
    const int x = xs(TimeAt(list, lo));
    const int hi = PartitionNear(lo + 1, a, lo + last, [&](int i) { return xs(TimeAt(list, i)) <= x; });
    last = hi - lo;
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
  const bool opaqueTrace = colours[kSecondaryLine].A == 255 && blend.mode == 0 && blend.weight == 1.0f;
  float lastX = 0, lastY = 0;
  for (size_t j = 0; j < cells.size(); ++j) {
    const Cell& c = cells[j];
    const float x = clampX(c.x);
    const float y = float(stripY(HistorySpan::Value(*c.last, series) - levels.offset, 1));
    if (c.span.count > 1) {
      const int top = stripY(c.span.high[series] - levels.offset, 1);
      const int bottom = stripY(c.span.low[series] - levels.offset, 1);
      // In an opaque colour a box covers the pixels of the one-pixel line between the extremes,
      // both end pixels included, for a fraction of a stroke's work; a translucent stroke and
      // fill round differently.
      if (opaqueTrace)
        g->FillBounds(colours[kSecondaryLine], IBounds(int(x), std::min(top, bottom), int(x) + 1, std::max(top, bottom) + 1),
                      &blend);
      else
        g->PaintLineF(colours[kSecondaryLine], x, float(top), x, float(bottom), &blend);
    }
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
  if (storedHistory && showStored) mStoredSummary.Update(*storedHistory, mStoredCount);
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
