// The history graph's state: defaults, level range, time spans, layout and the gestures with
// the event codes they report and the scrolling outside follow mode.
#include <gtest/gtest.h>

#include "GraphFixture.h"

namespace {

using Graph = GraphFixture;

// Drives the graph control through its setters and mouse handlers and reads back its public
// fields, without painting. Geometry and scale results are checked against worked numbers.
// Gestures leave their trace through the fixture's change callback, which appends the control's
// event code to a shared list at the moment of the report, since the code is back at 0 afterwards.
// The scrolling and marker tests fill the fixture's history first, because both work from the
// entries it holds.
TEST_F(Graph, DefaultsAndLevelRanges) {
  EXPECT_EQ(graph->paramIndex, -1);
  EXPECT_EQ(graph->notificationIndex, 226);
  EXPECT_EQ(graph->timeFactor, 0.5);
  EXPECT_EQ(graph->follow, 1);
  EXPECT_STREQ(graph->unit.Get(), "dBFS");
  EXPECT_EQ(graph->colours[IGraphControl::kZone5], IArgbColour(255, 0, 0, 128));
  EXPECT_EQ(graph->halfZones[IGraphControl::kZone1], IArgbColour(128, 255, 0, 0));
  EXPECT_EQ(graph->colours[IGraphControl::kMinimumAlert], IArgbColour(255, 0, 0, 255));
  EXPECT_EQ(graph->colours[IGraphControl::kRatioHigh], IArgbColour(255, 255, 255, 255));
  struct Case {
    double top, bottom, offset, target;
    double topOut, bottomOut, labelStep, targetPosition, split1Position;
    size_t bins;
  } cases[] = {
      {6, -60, 0, -18, 6, -60, 12, 42.0 / 66, 60.0 / 66, 66},
      {6.4, -59.6, 0.4, -18, 6, -60, 12, 41.6 / 66, 59.6 / 66, 66},
      {0, -44, 0, -23, 0, -44, 3, 21.0 / 44, 1.0, 44},
      {-5, -5, 0, -5, -5, -5, 3, 0.0, 0.0, 1},  // no range: positions 0, one bin
  };
  for (const Case& c : cases) {
    // The offset is taken off a level before it is placed: in the second row the target sits at
    // (-18 - 0.4 + 60) / 66 = 41.6 / 66, and the ends become 6 and -60.
    graph->SetLevelRange(c.top, c.bottom, c.offset, c.target, 12, 12, 0);
    IArgbColour z[5];
    const IArgbColour elements[14];
    graph->SetColours(z[0], 0, z[1], -6, z[2], -12, z[3], -24, z[4], elements);
    SCOPED_TRACE(c.top);
    EXPECT_EQ(graph->levels.top, c.topOut);
    EXPECT_EQ(graph->levels.bottom, c.bottomOut);
    EXPECT_EQ(graph->levels.labelStep, c.labelStep);
    EXPECT_NEAR(graph->targetPosition, c.targetPosition, 1e-12);
    EXPECT_NEAR(graph->splitPositions[0], c.split1Position, 1e-12);
    EXPECT_EQ(graph->bins.size(), c.bins);
  }
}

TEST_F(Graph, TimeSpans) {
  // Factor 1 spans 300 tenths, or 30 s. The step is the factor but at least 1, so 0.333 and 0.5
  // both give 1. Selections 18 and -1 lie just outside the table and give factor 1.
  struct Case {
    int selection;
    double factor;
    int tenths, step;
  } cases[] = {{0, 0.333, 100, 1}, {1, 0.5, 150, 1}, {2, 1, 300, 1},     {9, 30, 9000, 30},
               {10, 60, 18000, 60}, {17, 2880, 864000, 2880}, {18, 1, 300, 1}, {-1, 1, 300, 1}};
  for (const Case& c : cases) {
    graph->SelectTimeScale(c.selection);
    EXPECT_EQ(graph->timeFactor, c.factor) << c.selection;
    EXPECT_EQ(IGraphControl::SpanTenths(graph->timeFactor), c.tenths) << c.selection;
    EXPECT_EQ(graph->Step(), c.step) << c.selection;
  }
}

TEST_F(Graph, Layout) {
  EXPECT_EQ(graph->plotArea, IBounds(40, 10, 288, 179));
  EXPECT_EQ(graph->timeStrip, IBounds(40, 181, 288, 190));
  EXPECT_EQ(graph->labelColumn, IBounds(12, 10, 38, 179));
  // The panel takes its room from the plot's left side: the plot's left edge moves from 40 to 90
  // while its right edge stays at 288.
  graph->SetDistributionMode(IGraphControl::kDistributionSL);
  EXPECT_EQ(graph->plotArea, IBounds(90, 10, 288, 179));
  EXPECT_EQ(graph->panel, IBounds(40, 10, 86, 179));
  EXPECT_EQ(graph->panelPlot, IBounds(44, 10, 84, 179));
  graph->SetScale(2.0, 2.0);
  EXPECT_EQ(graph->drawBounds, IBounds(80, 20, 580, 380));
  EXPECT_EQ(graph->fp, 20);
  EXPECT_EQ(graph->fc, 24);
  EXPECT_EQ(graph->plotArea, IBounds(180, 20, 576, 358));
  // The plot doubles with the scale, but the gap beside the label column stays 2 pixels: 40 - 2 =
  // 38 before, 80 - 2 = 78 now.
  EXPECT_EQ(graph->labelColumn, IBounds(22, 20, 78, 358));
}

TEST_F(Graph, GesturesReportTheirEvents) {
  const IMouseKeys none, shift(false, false, true, false, false), ctrl(false, false, false, true, false);
  enum Kind { kPress, kDrag, kWheel, kHover, kDouble };
  struct Step {
    Kind kind;
    int x, y, dx, dy;
    IMouseKeys keys;
  };
  // The larger delta picks the axis and the sign of dy the code: down reports 4, up 5. In the
  // locked case the second drag moves 5 across and 2 up, yet reports 5 because the vertical lock
  // holds. A wheel delta of -2 still reports once.
  struct Case {
    const char* what;
    int follow;
    std::vector<Step> steps;
    std::vector<int> events;
  } cases[] = {
      {"press in the plot", 1, {{kPress, 100, 100, 0, 0, none}}, {}},
      {"press in the time strip", 1, {{kPress, 100, 185, 0, 0, none}}, {1}},
      {"horizontal drag", 1, {{kPress, 100, 100, 0, 0, none}, {kDrag, 105, 101, 5, 1, none}}, {1}},
      {"vertical drag keeps its lock", 1,
       {{kPress, 100, 100, 0, 0, none}, {kDrag, 101, 104, 1, 4, none}, {kDrag, 106, 102, 5, -2, none}}, {4, 5}},
      {"equal deltas lock nothing", 1, {{kPress, 100, 100, 0, 0, none}, {kDrag, 103, 103, 3, 3, none}}, {}},
      {"both locks outside follow mode", 0, {{kPress, 100, 100, 0, 0, none}, {kDrag, 100, 97, 0, -3, none}}, {5}},
      {"wheel", 1, {{kWheel, 100, 100, 0, 1, none}, {kWheel, 100, 100, 0, -2, none}}, {2, 3}},
      {"wheel with Shift", 1, {{kWheel, 100, 100, 0, 1, shift}, {kWheel, 100, 100, 0, -1, shift}}, {6, 7}},
      {"wheel with Ctrl in follow mode", 1, {{kWheel, 100, 100, 0, 1, ctrl}}, {1}},
      {"zero wheel", 1, {{kWheel, 100, 100, 0, 0, shift}, {kWheel, 100, 100, 0, 0, none}}, {}},
      {"hover", 1, {{kHover, 100, 100, 0, 0, none}, {kHover, 100, 185, 0, 0, none}}, {8}},
      {"double click", 1, {{kDouble, 100, 100, 0, 0, none}}, {}},
  };
  for (const Case& c : cases) {
    // No release separates the cases, so a press has to drop the lock left by the one before;
    // otherwise the drag with equal deltas, which follows a vertical one, would report too.
    events.clear();
    graph->follow = c.follow;
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case kPress: graph->HandlePress(s.x, s.y, s.keys); break;
        case kDrag: graph->HandleDrag(s.x, s.y, s.dx, s.dy, s.keys); break;
        case kWheel: graph->HandleWheel(s.x, s.y, s.keys, s.dy); break;
        case kHover: graph->HandleHover(s.x, s.y, s.keys); break;
        case kDouble: graph->HandleDoubleClick(s.x, s.y, s.keys); break;
      }
    }
    EXPECT_EQ(events, c.events) << c.what;
    EXPECT_EQ(graph->eventCode, 0) << "idle again after each report";
  }
  graph->HandleHover(100, 100, none);
  EXPECT_TRUE(graph->hover);
  graph->HandleHoverEnd();
  EXPECT_FALSE(graph->hover);
  EXPECT_EQ(graph->mouseX, -1);
  // The pointer has just left, so the release alone has to bring the hover back, and it ends any
  // lock the drags left.
  graph->HandleRelease(120, 90, none);
  EXPECT_TRUE(graph->hover) << "the read-out shows after a release";
  EXPECT_FALSE(graph->horizontalLock || graph->verticalLock);
}

TEST_F(Graph, ScrollingOutsideFollowMode) {
  Fill(100);
  graph->SelectTimeScale(4);  // factor 4: 8 entries per pixel, at least 8 shown
  graph->follow = 0;
  // Freezing takes the count of this moment, so it comes after the fill.
  graph->FreezeView();
  EXPECT_EQ(graph->frozenCount, 100);
  EXPECT_EQ(graph->viewEnd, 100);
  const IMouseKeys none, ctrl(false, false, false, true, false);
  // 5 pixels of 8 entries are 40, so the end goes from 100 to 60; the strip drag then adds 2 * 8 =
  // 16.
  graph->HandleDrag(100, 100, 5, 0, none);
  EXPECT_EQ(graph->viewEnd, 60) << "a drag right in the plot goes back in time";
  graph->HandleDrag(100, 185, 2, 0, none);
  EXPECT_EQ(graph->viewEnd, 76) << "the strip the other way";
  graph->HandleWheel(100, 100, ctrl, 1);
  EXPECT_EQ(graph->viewEnd, 12) << "a Ctrl wheel notch is 64 entries";
  // 12 - 64 would be -52, so the end is held at 2 * 4 = 8.
  graph->HandleWheel(100, 100, ctrl, 1);
  EXPECT_EQ(graph->viewEnd, 8) << "never below 2 * step";
  // 8 + 50 * 8 = 408 is held at 100.
  graph->HandleDrag(100, 185, 50, 0, none);
  EXPECT_EQ(graph->viewEnd, 100) << "never past the frozen count";
  history.Add(SyntheticEntry(100));
  EXPECT_EQ(graph->frozenCount, 100) << "the list grows, the view stays";
  EXPECT_TRUE(events.empty());
}

TEST_F(Graph, MarkersOnTheNewestEntry) {
  graph->SetMarker();  // empty list: nothing
  Fill(3);
  graph->SetMarker();
  EXPECT_EQ(history.At(2)->marker, 1);
  EXPECT_EQ(history.At(1)->marker, 0);
  // SetMarker touched only entry 2, so an older entry is marked by hand to show that clearing
  // reaches beyond the newest.
  history.At(0)->marker = 1;
  graph->ClearMarkers();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(history.At(i)->marker, 0);
}

}  // namespace
