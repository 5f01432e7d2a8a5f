/*
 * Handles the loudness graph's settings, layout, mouse gestures, entry to painting and zone
 * background. The setters store state and derive sizes or positions from it, so text sizes must be
 * built before the layout, and the level range set before the colours. Gestures reach the owner
 * through Notify, during which follow mode may change. Once follow mode is off, drags and the
 * wheel move viewEnd within the count taken by FreezeView.
 */
#include "dsp/loudness/display/IGraphControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dsp/loudness/display/GraphCanvas.h"
#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/meters/MeterText.h"

namespace {

const IArgbColour kRed(255, 255, 0, 0), kYellow(255, 255, 255, 0), kGreen(255, 0, 255, 0), kBlue(255, 0, 0, 255),
    kNavy(255, 0, 0, 128), kGrey(255, 127, 127, 127), kWhite(255, 255, 255, 255);

constexpr double kTimeFactors[] = {0.333, 0.5, 1, 2, 4, 6, 8, 10, 20, 30, 60, 120, 240, 360, 480, 600, 1200, 2880};

}  // namespace

void CurveSegment(cairo_t* cr, const IBounds& o, double x0, double y0, double x1, double y1, double x2, double y2,
                  double x3, double y3) {
  // Neighbouring segments share the direction at their common point, so the curve has no corner
  // there. With x at 0, 10, 20 and 30, the control points fall at 12.5 and 17.5.
  cairo_curve_to(cr, x1 + (x2 - x0) / 8.0 - o.left, y1 + (y2 - y0) / 8.0 - o.top, x2 - (x3 - x1) / 8.0 - o.left,
                 y2 - (y3 - y1) / 8.0 - o.top, x2 - o.left, y2 - o.top);
}

IGraphControl::IGraphControl(IFxBase* plug, const IBounds& bounds, double scale)
    : IControl(plug, IResizeLayout::FromBounds(bounds), -1, IBlendSpec(0, 1.0f)), guiScale(scale) {
  BuildTextStyles();
  UpdateLayout();
  SetLevelRange(6.0, -60.0, 0.0, -18.0, 12.0, 12.0, 0);
  const IArgbColour elements[14] = {kGreen, kGrey,   kGrey,  kGrey,  kWhite, kWhite, kYellow,
                                    kRed,   kGreen,  kYellow, kRed,  kGreen, kBlue,  kRed};
  SetColours(kRed, 0.0, kYellow, -6.0, kGreen, -12.0, kBlue, -24.0, kNavy, elements);
}

double IGraphControl::TimeFactor(int selection) noexcept {
  return selection >= 0 && selection < int(std::size(kTimeFactors)) ? kTimeFactors[selection] : 1.0;
}

// Rounding matters for the shortest span: 0.333 * 300 is 99.9, which truncation would turn into 99
// tenths instead of 100. The largest factor, 2880, gives 864000 tenths, or 24 hours.
int IGraphControl::SpanTenths(double factor) noexcept { return int(std::floor(factor * 300.0 + 0.5)); }

// Factors below 1 truncate to 0, so the step is held at 1.
int IGraphControl::Step() const noexcept { return std::max(int(timeFactor), 1); }

void IGraphControl::SetTextStyles(const IArgbColour& text, int size, const IArgbColour& accent,
                                  const IArgbColour& major, const IArgbColour& minor, const char* unitText) {
  textColour = text;
  fontSize = size;
  accentColour = accent;
  majorGrid = major;
  minorGrid = minor;
  unit.Set(unitText);
  BuildTextStyles();
  UpdateLayout();
  RefreshValue(true);
}

void IGraphControl::BuildTextStyles() {
  // Sizes truncate to whole numbers: font size 10 at scale 1.5 gives 15 for labels and 18 for the
  // read-out.
  fp = int(fontSize * guiScale);
  fc = int((fontSize + 2) * guiScale);
  labelStyle = MeterTextStyle(fp, textColour, kMeterAlignRight);
  readoutStyle = MeterTextStyle(fc, textColour, kMeterAlignLeft);
}

void IGraphControl::UpdateLayout() {
  const IBounds& b = drawBounds;
  const double s = guiScale;
  plotArea = IBounds(b.left + (distributionMode > 0 ? int(50 * s) : 0), b.top, b.right - int(2 * s),
                     b.top + int(0.94 * b.Height()));
  timeStrip = IBounds(plotArea.left, plotArea.bottom + 2, plotArea.right, b.bottom);
  // The labels sit left of the control's own bounds, in a column whose width follows fp, so the
  // layout must be redone after a font or scale change.
  labelColumn = IBounds(b.left + 2 - 3 * fp, b.top, b.left - 2, plotArea.bottom);
  // Without a distribution the plot starts at b.left, which leaves this panel with a negative
  // width; PaintZoneBackground tests for that.
  panel = IBounds(b.left, b.top, plotArea.left - 4, plotArea.bottom);
  const int w = panel.Width();
  panelPlot = IBounds(panel.left + int(0.1 * w), b.top, panel.right - int(0.05 * w), plotArea.bottom);
}

void IGraphControl::SetLevelRange(double top, double bottom, double offset, double newTarget, double plr, double psr,
                                  int labelTable) {
  levels.Set(top, bottom, offset, labelTable);
  // Levels are kept as displayed, after the offset: a target of -18 with an offset of -23 is
  // stored as 5. The zone splits are not recomputed here, so SetColours has to follow a change of
  // range.
  target = newTarget - offset;
  targetPosition = levels.Position(target);
  plrWidth = plr;
  psrWidth = psr;
  // One bin per whole dB, so 6 to -60 gives 66, and at least one when the range is empty or
  // reversed.
  bins.assign(size_t(std::max(int(top - bottom), 1)), 0);
  RefreshValue(true);
}

void IGraphControl::SetColours(const IArgbColour& zone1, double split1, const IArgbColour& zone2, double split2,
                               const IArgbColour& zone3, double split3, const IArgbColour& zone4, double split4,
                               const IArgbColour& zone5, const IArgbColour* elements) {
  const IArgbColour* zones[5] = {&zone1, &zone2, &zone3, &zone4, &zone5};
  for (int k = 0; k < 5; ++k) {
    colours[k] = *zones[k];
    halfZones[k] = colours[k];
    halfZones[k].A = 128;
  }
  // The caller must pass 14 element colours, the 19 in the enum less the five zones.
  for (int k = 0; k < kColourCount - 5; ++k) colours[5 + k] = elements[k];
  const double given[4] = {split1, split2, split3, split4};
  for (int k = 0; k < 4; ++k) {
    splits[k] = given[k] - levels.offset;
    splitPositions[k] = levels.Position(splits[k]);
  }
  RefreshValue(true);
}

void IGraphControl::SelectTimeScale(int selection) {
  timeFactor = TimeFactor(selection);
  RefreshValue(true);
}

void IGraphControl::SetDistributionMode(int mode) {
  distributionMode = mode;
  UpdateLayout();
  RefreshValue(true);
}

void IGraphControl::FreezeView() {
  // Both the scroll limit and the position start at the present count, so entries appended later
  // stay out of reach until the next freeze.
  frozenCount = viewEnd = history ? history->Count() : 0;
  RefreshValue(true);
}

void IGraphControl::SetMarker() {
  if (!history) return;
  LoudnessHistory::ReadScope reading(*history);
  const int newest = history->Count() - 1;
  if (HistoryEntry* e = history->At(newest)) {
    e->marker = 1;
    // The entry and the summary both need the marker: a block already built does not read its
    // entries again.
    mSummary.MarkerSet(newest);
  }
  RefreshValue(true);
}

void IGraphControl::ClearMarkers() {
  if (!history) return;
  {
    LoudnessHistory::ReadScope reading(*history);
    for (int i = 0, n = history->Count(); i < n; ++i) history->At(i)->marker = 0;
  }
  mSummary.MarkersCleared();
  RefreshValue(true);
}

void IGraphControl::SetScale(double sx, double sy) {
  IResize::SetScale(sx, sy);
  guiScale = sx;
  // The new scale must be in place before styles and layout are rebuilt, and the layout reads the
  // bounds set here.
  SetBounds(ComputeScaledBounds());
  BuildTextStyles();
  UpdateLayout();
}

// ---- Input

void IGraphControl::Notify(int event) {
  // The code is valid only during the call below, so the owner has to read it there; afterwards it
  // is idle again.
  eventCode = event;
  if (plug) plug->ApplyParameterChange(notificationIndex);
  eventCode = kEventIdle;
}

void IGraphControl::Scroll(int entries) {
  const int lowest = 2 * Step();
  // The lower limit is applied last and wins over a short list: at step 4 the view ends at 8 even
  // if only 5 entries were frozen.
  viewEnd = std::max(std::min(viewEnd + entries, frozenCount), lowest);
  RefreshValue(true);
}

void IGraphControl::HandlePress(int x, int y, const IMouseKeys& keys) {
  hover = horizontalLock = verticalLock = false;
  // A drag without movement scrolls nothing, but a press in the time strip already leaves follow
  // mode.
  HandleDrag(x, y, 0, 0, keys);
}

void IGraphControl::HandleRelease(int x, int y, const IMouseKeys&) {
  mouseX = x;
  mouseY = y;
  hover = true;
  horizontalLock = verticalLock = false;
}

void IGraphControl::HandleDrag(int x, int y, int dx, int dy, const IMouseKeys&) {
  mouseX = x;
  mouseY = y;
  const int stride = std::max(int(2 * timeFactor), 1);
  const bool inPlot = plotArea.Contains(x, y), inStrip = timeStrip.Contains(x, y);
  if (inPlot) {
    if (!follow) {
      // With the view frozen, both axes act at once. In follow mode the larger movement picks one
      // axis for the rest of the drag, and equal movements leave the choice open.
      horizontalLock = verticalLock = true;
    } else if (!horizontalLock && !verticalLock) {
      if (std::abs(dx) > std::abs(dy)) horizontalLock = true;
      if (std::abs(dy) > std::abs(dx)) verticalLock = true;
    }
    if (verticalLock && dy > 0) Notify(kEventDragDown);
    if (verticalLock && dy < 0) Notify(kEventDragUp);
    if (follow && horizontalLock) {
      Notify(kEventLeaveFollow);
      RefreshValue(true);
    }
  } else if (inStrip && follow) {
    Notify(kEventLeaveFollow);
    RefreshValue(true);
  }
  // The owner may have left follow mode while handling the event above.
  if (!follow && dx != 0) {
    // The plot moves with the mouse and the strip moves the view, hence the opposite signs. At
    // factor 2 the stride is 4, so 3 pixels to the right go 12 entries back in the plot and 12
    // forward in the strip.
    if (inPlot) Scroll(-stride * dx);
    if (inStrip) Scroll(stride * dx);
  }
}

void IGraphControl::HandleDoubleClick(int, int, const IMouseKeys&) {}

void IGraphControl::HandleWheel(int x, int y, const IMouseKeys& keys, int delta) {
  mouseX = x;
  mouseY = y;
  if (delta == 0) return;
  if (keys.S) {
    Notify(delta > 0 ? kEventWidenRange : kEventNarrowRange);
  } else if (keys.C) {
    if (follow) {
      // This wheel step only leaves follow mode; scrolling starts with the next one.
      Notify(kEventLeaveFollow);
      RefreshValue(true);
    } else if (plotArea.Contains(x, y)) {
      // One unit of delta moves eight strides, so 32 entries at factor 2, with positive delta
      // going back in time.
      Scroll(-std::max(int(2 * timeFactor), 1) * delta * 8);
    }
  } else {
    Notify(delta > 0 ? kEventWheelForward : kEventWheelBackward);
  }
}

void IGraphControl::HandleHover(int x, int y, const IMouseKeys&) {
  mouseX = x;
  mouseY = y;
  hover = plotArea.Contains(x, y);
  if (hover) Notify(kEventHover);
  // Refreshing outside the plot too lets the display react when the mouse leaves it.
  RefreshValue(true);
}

void IGraphControl::HandleHoverEnd() {
  mouseX = mouseY = -1;
  hover = false;
  RefreshValue(true);
}

// ---- Paint

bool IGraphControl::Paint(IGraphics* graphics) {
  if (!history) {
    mCount = mStoredCount = 0;
    return PaintGraph(graphics);
  }
  LoudnessHistory::ReadScope reading(*history);
  // Held by pointer because the stored list is optional; its scope must last until PaintGraph
  // returns.
  std::unique_ptr<LoudnessHistory::ReadScope> storedReading;
  if (storedHistory) storedReading = std::make_unique<LoudnessHistory::ReadScope>(*storedHistory);
  mCount = history->Count();
  mStoredCount = storedHistory ? storedHistory->Count() : 0;
  return PaintGraph(graphics);
}

int IGraphControl::PlotY(double displayed) const noexcept { return LevelY(plotArea, levels.Position(displayed)); }

void IGraphControl::PaintLevelScale(IGraphics* graphics, bool panelLines) {
  LevelRuler ruler;
  ruler.lines = plotArea;
  if (panelLines) ruler.panel = panel;
  ruler.labelLeft = labelColumn.left - 2;
  ruler.labelRight = labelColumn.right - 2;
  ruler.fontSize = fp;
  ruler.style = &labelStyle;
  ruler.major = majorGrid;
  ruler.minor = minorGrid;
  ruler.accent = accentColour;
  ruler.unit = unit.Get();
  ruler.blend = &blend;
  PaintLevelRuler(graphics, levels, ruler);
}

// The caller owns the returned pattern and must destroy it. Offset 0 lies at the bottom, y =
// height, and offset 1 at the top.
cairo_pattern_t* IGraphControl::ZoneGradient(int height, int alphaDrop) const {
  cairo_pattern_t* p = cairo_pattern_create_linear(0.0, height, 0.0, 0.0);
  const auto stop = [&](double at, const IArgbColour& c) {
    // Splits outside the shown range collapse onto an edge. A drop of 48 takes the zones' alpha
    // from 128 to 80.
    cairo_pattern_add_color_stop_rgba(p, std::clamp(at, 0.0, 1.0), c.R / 255.0, c.G / 255.0, c.B / 255.0,
                                      std::clamp(c.A - alphaDrop, 0, 255) / 255.0);
  };
  const double* s = splitPositions;
  stop(0.0, halfZones[4]);
  for (int k = 3; k >= 0; --k) {
    // Two stops at one offset give a hard edge. Cairo keeps equal offsets in the order added, so
    // the lower zone's colour must come first.
    stop(s[k], halfZones[k + 1]);
    stop(s[k], halfZones[k]);
  }
  stop(1.0, halfZones[0]);
  return p;
}

void IGraphControl::PaintZoneBackground(IGraphics* graphics, bool withPanel) {
  const auto fill = [&](const IBounds& area) {
    GraphCanvas canvas(graphics, area);
    cairo_t* cr = canvas.Context();
    // Plot and panel share top and bottom, so the plot's height lines the zones up in both.
    cairo_pattern_t* gradient = ZoneGradient(plotArea.Height(), 48);
    cairo_set_source(cr, gradient);
    cairo_rectangle(cr, 0, 0, area.Width(), area.Height());
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives up only the one from
    // ZoneGradient.
    cairo_pattern_destroy(gradient);
  };
  fill(plotArea);
  if (withPanel && panel.Width() > 0) fill(panel);
}
