#pragma once
// The loudness history graph: a selectable span (10 s to 24 h) of the owner's history against a
// dB scale, with level zones, the integrated-loudness line, short-term or momentary curves, the
// range and ratio bands, dialogue presence, alert and marker strips, curves of a stored history,
// a distribution panel beside the plot, a cursor read-out and an overview strip of the whole run.
// Unbound: it reports gestures by setting its event code and calling the plug-in's parameter
// change with its notification index, and reads nothing but its own state and the lists.
//
// The lists belong to the owner, who appends on its processing thread while the graph paints
// here. A paint reads each list's count once and holds the lists' read scopes, so a clear
// requested meanwhile runs when the paint ends. Everything that covers many entries is drawn a
// pixel column at a time (extremes and last value of the column) from a summary that takes each
// entry in once, so a paint reads a few dozen records per column however long the history.
#include <cairo.h>

#include <memory>
#include <vector>

#include "dsp/loudness/LoudnessHistory.h"
#include "dsp/loudness/display/HistorySummary.h"
#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/meters/LevelScale.h"

class IGraphControl : public IControl {
 public:
  static constexpr int kNotificationIndex = 226;
  enum Event {
    kEventIdle = 0,
    kEventLeaveFollow = 1,
    kEventWheelForward = 2,
    kEventWheelBackward = 3,
    kEventDragDown = 4,
    kEventDragUp = 5,
    kEventWidenRange = 6,   // wheel forward with Shift
    kEventNarrowRange = 7,  // wheel backward with Shift
    kEventHover = 8,
  };
  enum Distribution { kDistributionOff, kDistributionIL, kDistributionSL, kDistributionML, kDistributionLRA,
                      kDistributionPLR, kDistributionPSR };
  // The element colours, numbered as SetColours takes them, from 0.
  enum Colour {
    kZone1, kZone2, kZone3, kZone4, kZone5, kIntegratedLine, kSecondaryLine, kRangeBand, kRatioGuide,
    kRatioHigh, kRatioLow, kUnused12, kUnused13, kTargetLine, kUnused15, kPresence, kMarkerColour,
    kMinimumAlert, kMaximumAlert, kColourCount
  };

  IGraphControl(IFxBase* plug, const IBounds& bounds, double guiScale);

  void SetScale(double sx, double sy) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  void HandleHover(int x, int y, const IMouseKeys& keys) override;
  void HandleHoverEnd() override;
  bool Paint(IGraphics* graphics) override;

  void SetTextStyles(const IArgbColour& text, int fontSize, const IArgbColour& accent, const IArgbColour& majorGrid,
                     const IArgbColour& minorGrid, const char* unit);
  // Levels in absolute dB; the shown limits are whole dB after the offset.
  void SetLevelRange(double top, double bottom, double offset, double target, double plrWidth, double psrWidth,
                     int labelTable);
  // Zones 1..5 from the top with the split levels between them (absolute dB, against the
  // current range), then element colours 6..19.
  void SetColours(const IArgbColour& zone1, double split1, const IArgbColour& zone2, double split2,
                  const IArgbColour& zone3, double split3, const IArgbColour& zone4, double split4,
                  const IArgbColour& zone5, const IArgbColour* elementColours /* 14: colours 6..19 */);
  void SelectTimeScale(int selection);
  void SetDistributionMode(int mode);
  // Stops the view at the list's current end; scrolling moves within it.
  void FreezeView();
  // The newest entry's marker; nothing on an empty list.
  void SetMarker();
  void ClearMarkers();
  void UpdateLayout();
  void BuildTextStyles();

  // The time factor of a selection (span = factor * 30 s); 1 for an unknown selection.
  static double TimeFactor(int selection) noexcept;
  // Tenths of a second shown at a factor: floor(f * 300 + 0.5).
  static int SpanTenths(double factor) noexcept;
  // Curves use every Step-th entry; the view never ends before 2 * Step.
  int Step() const noexcept;
  // The entry at or before the time, searching start..end-1 in strides; -1 when none.
  int FindEntryAtTime(int start, int end, int stride, int64_t time) const noexcept;
  // The eight lines of the cursor read-out for entry idx (seven in another peak mode); the
  // stored list's entry at idx joins each value when it exists. False without the entry.
  bool ReadoutLines(int idx, HeapString lines[8], int* count) const;

  // Set by the owner, who marks the control dirty afterwards.
  LoudnessHistory* history = nullptr;        // not owned
  LoudnessHistory* storedHistory = nullptr;  // not owned, may be absent
  int follow = 1;
  int showIL = 0, showSL = 0, showML = 0, showLRA = 0, showPLR = 0, showPSR = 0;
  int loudnessAlerts = 0, peakAlerts = 0, rangeAlerts = 0, showTarget = 0, showPresence = 0, showStored = 0;

  IBounds plotArea, timeStrip, labelColumn, panel, panelPlot;
  int fontSize = 10;
  int fp = 10;  // scaled label size
  int fc = 12;  // scaled read-out size
  IArgbColour textColour, accentColour;
  IArgbColour majorGrid{255, 127, 127, 127}, minorGrid{255, 127, 127, 127};
  IFontStyle labelStyle, readoutStyle;
  IArgbColour colours[kColourCount];
  IArgbColour halfZones[5];  // the zone colours at alpha 128, the only ones drawn
  LevelScale levels;
  double target = 0.0, targetPosition = 0.0;
  double plrWidth = 0.0, psrWidth = 0.0;
  double splits[4] = {};  // displayed levels
  double splitPositions[4] = {};
  HeapString unit{"dBFS"};
  int distributionMode = kDistributionOff;
  std::vector<int> bins{1};
  double timeFactor = 0.5;
  int frozenCount = 0;
  int viewEnd = 0;
  int mouseX = -1, mouseY = -1;
  bool hover = false, horizontalLock = false, verticalLock = false;
  double guiScale;
  int notificationIndex = kNotificationIndex;
  int eventCode = kEventIdle;

 private:
  struct Window;  // the visible entries of one paint
  struct Column;  // the entries of one pixel column

  void Notify(int event);
  void Scroll(int entries);
  bool PaintGraph(IGraphics* graphics);
  void PaintLevelScale(IGraphics* graphics, bool panelLines);
  void PaintZoneBackground(IGraphics* graphics, bool withPanel);
  // Plot layers.
  bool FindWindow(Window* w) const;
  bool BuildColumns(const Window& w, std::vector<Column>* columns);
  void PaintTimeGrid(IGraphics* graphics, const Window& w);
  void PaintTargetLine(IGraphics* graphics);
  void PaintAlertStrips(IGraphics* graphics, const std::vector<Column>& columns);
  bool PaintCurvesAndBands(IGraphics* graphics, const Window& w, const std::vector<Column>& columns);
  void CountDistribution(const Window& w);
  // The distribution's outline in panel coordinates, from the bins of the last count.
  void TraceDistribution(cairo_t* cr) const;
  void PaintIntegratedLine(IGraphics* graphics, const Window& w);
  bool PaintReadout(IGraphics* graphics, const Window& w);
  bool PaintOverview(IGraphics* graphics, const Window& w);
  // y of a displayed level in the plot, position held to 0..1.
  int PlotY(double displayed) const noexcept;
  cairo_pattern_t* ZoneGradient(int height, int alphaDrop) const;
  // The same gradient as premultiplied pixels, one per row of a layer of that height.
  std::vector<uint32_t> ZoneRows(int height, int alphaDrop) const;

  HistorySummary mSummary, mStoredSummary;
  int mCount = 0, mStoredCount = 0;  // read once per paint
  int mMostInBin = 0;  // the fullest bin of the last count
};

// Appends a cubic segment from the current point to p2 with control points p1 + (p2 - p0) / 8 and
// p2 - (p3 - p1) / 8, all relative to the origin's top-left corner.
void CurveSegment(cairo_t* cr, const IBounds& origin, double x0, double y0, double x1, double y1, double x2, double y2,
                  double x3, double y3);
