// The plot layers drawn from a synthetic history, checked at known pixels; the read-out texts;
// histories the overview could divide by zero on; a history out of time order; and painting
// while an audio thread appends and a clear comes in.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "GraphFixture.h"
#include "framework/core/tests/TempFolder.h"
#include "framework/graphics/meters/IDynaMeterControl.h"
#include "framework/graphics/meters/IMeterControl.h"
#include "framework/graphics/meters/IMeterScaleControl.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"

namespace {

constexpr uint32_t kGreen = 0xff00ff00u, kRed = 0xffff0000u, kGrey = 0xff7f7f7fu;

using GraphLayers = GraphFixture;

// 30 s shown (selection 2), 300 entries: x of entry i = 288 - trunc((299 - i) / 300 * 248).
TEST_F(GraphLayers, LinesStripsAndGridAtTheirPixels) {
  Fill(300);
  graph->SelectTimeScale(2);
  graph->showIL = graph->showTarget = 1;
  graph->loudnessAlerts = graph->rangeAlerts = 1;
  history.At(150)->marker = 1;
  history.At(200)->flags[HistoryEntry::kAlertShortTermMax] = 1;
  history.At(250)->flags[HistoryEntry::kAlertMomentaryMin] = 1;
  PaintAll();
  EXPECT_EQ(DrawnAt(100, YOf(-23)), kGreen) << "the integrated-loudness line, two rows";
  EXPECT_EQ(DrawnAt(100, YOf(-23) + 1), kGreen);
  EXPECT_EQ(DrawnAt(100, YOf(-18)), kGreen) << "the target line";
  EXPECT_EQ(DrawnAt(XOf(150, 300, 300), 30), kGreen) << "the marker";
  EXPECT_EQ(DrawnAt(XOf(200, 300, 300), 11), kRed) << "a maximum alert";
  EXPECT_EQ(DrawnAt(XOf(250, 300, 300), 11), 0xff0000ffu) << "a minimum alert";
  EXPECT_EQ(DrawnAt(XOf(50, 300, 300), 30), kGrey) << "the grid line at 00:00:05";
  const auto inked = [&](int left, int right, int top, int bottom) {
    const uint32_t background = DrawnAt(2, 2);
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (DrawnAt(x, y) != background) return true;
    return false;
  };
  const int x10 = XOf(100, 300, 300);
  EXPECT_TRUE(inked(x10 - 20, x10, 0, 10)) << "the clock text 00:00:10 above the plot";
  EXPECT_FALSE(inked(XOf(50, 300, 300) - 20, XOf(50, 300, 300), 0, 10)) << "too near the left edge for a text";

  // In dialogue mode the line shows the dialogue-gated value the entry holds as its integrated
  // loudness (as the readouts do), not the programme's beside it.
  history.At(299)->gatingMode = HistoryEntry::kDialogueGated;
  history.At(299)->integrated = -30.0;
  history.At(299)->values[HistoryEntry::kProgramIntegrated] = -23.0;
  PaintAll();
  EXPECT_EQ(DrawnAt(100, YOf(-30)), kGreen);
  EXPECT_NE(DrawnAt(100, YOf(-23)), kGreen);
}

// The stored history's alerts and curve in colour 7, at the live entries' places; its alerts
// only while the stored curves are shown.
TEST_F(GraphLayers, StoredHistoryInTheSecondaryColour) {
  Fill(300);
  for (int i = 0; i < 300; ++i) {
    HistoryEntry e = SyntheticEntry(i);
    e.values[HistoryEntry::kShortTerm] = -40.0;
    e.flags[HistoryEntry::kAlertPlrMin] = i == 203;
    stored.Add(e);
  }
  graph->storedHistory = &stored;
  graph->SelectTimeScale(2);
  graph->rangeAlerts = graph->showSL = 1;
  PaintAll();
  const uint32_t alertOff = DrawnAt(XOf(203, 300, 300), 11), curveOff = DrawnAt(150, YOf(-40));
  graph->showStored = 1;
  PaintAll();
  EXPECT_EQ(DrawnAt(XOf(203, 300, 300), 11), kGrey) << "the stored range alert";
  EXPECT_NE(alertOff, kGrey);
  EXPECT_NE(DrawnAt(150, YOf(-40)), curveOff) << "the stored SL curve";
  HistoryEntry live = SyntheticEntry(300);
  live.flags[HistoryEntry::kAlertOwner] = 1;
  history.Add(live);
  PaintAll();
  EXPECT_EQ(DrawnAt(XOf(300, 301, 300), 11), kRed) << "a live range alert over the stored one";
}

TEST_F(GraphLayers, CurveFillsBelowTheShortTermLevel) {
  Fill(300);
  graph->SelectTimeScale(2);
  PaintAll();
  const uint32_t emptyBelow = DrawnAt(200, YOf(-40)), emptyAbove = DrawnAt(200, YOf(0));
  graph->showSL = 1;
  PaintAll();
  EXPECT_NE(DrawnAt(200, YOf(-40)), emptyBelow) << "filled under the curve";
  EXPECT_EQ(DrawnAt(200, YOf(0)), emptyAbove) << "nothing above it";
  EXPECT_NE(DrawnAt(200, YOf(-20)), emptyAbove) << "the stroke on the level";
}

// Colour 10 red, 11 blue: a PLR of 12 against a width of 12 is halfway, 6 all blue, 18 all red.
TEST_F(GraphLayers, RatioBandColourFollowsTheRatio) {
  IArgbColour zones[5] = {graph->colours[0], graph->colours[1], graph->colours[2], graph->colours[3],
                          graph->colours[4]};
  IArgbColour elements[14];
  for (int k = 0; k < 14; ++k) elements[k] = graph->colours[5 + k];
  elements[IGraphControl::kRatioHigh - 5] = IArgbColour(255, 255, 0, 0);
  elements[IGraphControl::kRatioLow - 5] = IArgbColour(255, 0, 0, 255);
  graph->SetColours(zones[0], 0, zones[1], -6, zones[2], -12, zones[3], -24, zones[4], elements);
  graph->SelectTimeScale(2);
  graph->showPLR = 1;
  struct Case {
    double plr;
    uint32_t colour;
  } cases[] = {{12, 0xff7f007fu}, {6, 0xff0000ffu}, {3, 0xff0000ffu}, {18, kRed}, {30, kRed}};
  for (const Case& c : cases) {
    history.Clear();
    for (int i = 0; i < 300; ++i) {
      HistoryEntry e = SyntheticEntry(i);
      e.values[HistoryEntry::kPlr] = c.plr;
      history.Add(e);
    }
    PaintAll();
    EXPECT_EQ(DrawnAt(200, YOf(-27) + 1), c.colour) << c.plr;  // the band is centred on the display's middle
    // The guide lines at the nominal band's edges, mid -/+ 6 dB, in colour 9.
    if (c.plr < 12) {
      EXPECT_EQ(DrawnAt(45, YOf(-33)), kGrey);
    }
  }
}

TEST_F(GraphLayers, ReadoutTexts) {
  Fill(300);
  HistoryEntry* e = history.At(123);
  struct Case {
    bool stored;
    int gating, peakMode;
    double range;
    std::vector<const char*> lines;
  } cases[] = {
      {false, 0, 0, 10, {"Time: 00:00:12.3", "IL: -23.0", "SL: -20.0", "ML: -30.0", "LRA: 10.0", "PLR: 12.0",
                         "PSR: 8.0", "PK: -1.0"}},
      {false, 3, 1, -144, {"Time: 00:00:12.3", "ILD: -23.0", "SL: -20.0", "ML: -30.0", "LRAD: -", "PLR: 12.0",
                           "PSR: 8.0", "TP: -0.5"}},
      {true, 0, 1, 10, {"Time: 00:00:12.3", "IL: -23.0/-23.0", "SL: -20.0/-20.0", "ML: -30.0/-30.0",
                        "LRA: 10.0/10.0", "PLR: 12.0/12.0", "PSR: 8.0/8.0", "TP: -0.5/-0.5"}},
      {true, 0, 2, -150, {"Time: 00:00:12.3", "IL: -23.0/-23.0", "SL: -20.0/-20.0", "ML: -30.0/-30.0",
                          "LRA: -/-", "PLR: 12.0/12.0", "PSR: 8.0/8.0"}},
  };
  for (const Case& c : cases) {
    e->gatingMode = c.gating;
    e->peakMode = c.peakMode;
    e->values[HistoryEntry::kRange] = c.range;
    stored.Clear();
    if (c.stored)
      for (int i = 0; i < 300; ++i) stored.Add(SyntheticEntry(i));
    graph->storedHistory = &stored;
    HeapString lines[8];
    int count = 0;
    ASSERT_TRUE(graph->ReadoutLines(123, lines, &count));
    ASSERT_EQ(size_t(count), c.lines.size());
    for (int k = 0; k < count; ++k) EXPECT_STREQ(lines[k].Get(), c.lines[size_t(k)]);
  }
  HeapString lines[8];
  int count = 0;
  EXPECT_FALSE(graph->ReadoutLines(300, lines, &count));
  // The entry at a time: the one before the first later entry, none past the newest.
  EXPECT_EQ(graph->FindEntryAtTime(0, 300, 1, 55), 55);
  EXPECT_EQ(graph->FindEntryAtTime(0, 300, 10, 55), 59) << "the entry before the first later one visited";
  EXPECT_EQ(graph->FindEntryAtTime(0, 300, 1, 400), -1);
  EXPECT_EQ(graph->FindEntryAtTime(5, 5, 1, 0), -1);
}

TEST_F(GraphLayers, ReadoutBoxStaysInsideThePlot) {
  Fill(300);
  graph->SelectTimeScale(2);
  graph->HandleHover(280, 12, IMouseKeys());
  PaintAll();
  // fc 12: the box is 102 wide and 108 high, pushed left to end at the plot's right edge and
  // dropped to start at its top.
  EXPECT_EQ(DrawnAt(280, 100), 0xff000000u) << "the cursor line in the accent colour";
  EXPECT_NE(DrawnAt(287 - 100, 60), DrawnAt(2, 2));
}

TEST_F(GraphLayers, OverviewSurvivesHistoriesWithoutATimeSpan) {
  // Every entry at one time stamp: the overview's time span is 0.
  for (int i = 0; i < 300; ++i) history.Add(SyntheticEntry(0));
  graph->showSL = graph->showPLR = graph->peakAlerts = 1;
  history.At(10)->marker = 1;
  EXPECT_TRUE(graph->Paint(editor));
  // One entry: too few to show, only the frame and the scale.
  history.Clear();
  history.Add(SyntheticEntry(0));
  EXPECT_TRUE(graph->Paint(editor));
  graph->SelectTimeScale(0);
  history.Add(SyntheticEntry(1));
  EXPECT_TRUE(graph->Paint(editor));
}

TEST_F(GraphLayers, TinyBoundsPaintWithoutFault) {
  Fill(400);
  for (const IBounds& b : {IBounds(5, 5, 6, 6), IBounds(5, 5, 5, 40), IBounds(5, 5, 60, 7)}) {
    auto* tiny = Add(new IGraphControl(plug, b, 1.0));
    tiny->history = &history;
    tiny->showSL = tiny->showML = tiny->showLRA = tiny->showPLR = tiny->showPresence = tiny->showIL = 1;
    tiny->SetDistributionMode(IGraphControl::kDistributionLRA);
    tiny->HandleHover(b.left + 1, b.top + 1, IMouseKeys());
    EXPECT_TRUE(tiny->Paint(editor));
  }
}

TEST_F(GraphLayers, EntryLaterThanTheNewestFailsThePaint) {
  Fill(300);
  history.At(200)->integers[HistoryEntry::kHours] = 5;
  EXPECT_FALSE(graph->Paint(editor));
}

TEST_F(GraphLayers, DistributionPanelCountsTheShownLevels) {
  Fill(300);
  graph->SelectTimeScale(2);
  graph->SetDistributionMode(IGraphControl::kDistributionSL);
  PaintAll();
  EXPECT_EQ(graph->bins[40], 300) << "every SL at -20 dB: bin 40 of 66";
  graph->SetDistributionMode(IGraphControl::kDistributionLRA);
  PaintAll();
  EXPECT_EQ(graph->bins[35], 300);
  EXPECT_EQ(graph->bins[45], 300);
  graph->SetDistributionMode(IGraphControl::kDistributionPLR);
  PaintAll();
  EXPECT_EQ(graph->bins[27], 300) << "mid -27 +/- 6";
  EXPECT_EQ(graph->bins[39], 300);
}

// The graph paints while an audio thread appends every few hundred microseconds and clears
// once; the clear waits for the paint (run under the sanitizers to see any fault).
TEST_F(GraphLayers, PaintsWhileAnAudioThreadAppends) {
  graph->showSL = graph->showML = graph->showLRA = graph->showPSR = graph->showPresence = 1;
  graph->loudnessAlerts = 1;
  graph->SetDistributionMode(IGraphControl::kDistributionML);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    for (int i = 0; !stop.load(); ++i) {
      HistoryEntry e = SyntheticEntry(i);
      e.values[HistoryEntry::kShortTerm] = -30 + i % 20;
      if (i == 1000) history.Clear();
      history.Add(e);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  for (int frame = 0; frame < 60; ++frame) {
    graph->SelectTimeScale(frame % 6);
    EXPECT_TRUE(graph->Paint(editor));
    EXPECT_FALSE(history.IsBusy());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  stop = true;
  audio.join();
}

// A meter view as a product lays it out: the graph with its distribution panel, a scale and
// three bar meters, and range bars for LRA and PLR, saved as a PNG to be looked at.
TEST(MeterEditor, GraphAndMetersSaveAsPng) {
  platform::SetWindowBackend(nullptr);
  platform::Window* host = platform::CreateWindow({nullptr, false, "HostWindow", {0, 0, 760, 400}, nullptr, nullptr});
  ASSERT_NE(host, nullptr);
  auto* plug = new ControlPlug();
  auto* editor = new IGraphicsWin(plug, 760, 400, 25);
  editor->AddBackgroundPanel(IArgbColour(255, 34, 36, 44));
  LoudnessHistory history;
  ASSERT_TRUE(history.Setup(4000));
  for (int i = 0; i < 3000; ++i) {
    HistoryEntry e = SyntheticEntry(i);
    const double t = i / 10.0;
    e.values[HistoryEntry::kShortTerm] = -23 + 6 * std::sin(t / 19) + 2 * std::sin(t * 0.9);
    e.values[HistoryEntry::kMomentary] = e.values[HistoryEntry::kShortTerm] - 3 + 5 * std::sin(t * 2.7);
    e.values[HistoryEntry::kRangeLow] = -29 + std::sin(t / 40);
    e.values[HistoryEntry::kRangeHigh] = -17 + std::sin(t / 35);
    e.values[HistoryEntry::kPlr] = 12 + 6 * std::sin(t / 31);
    e.dialoguePresence = std::sin(t / 13) > 0.5 ? 1 : 0;
    e.flags[HistoryEntry::kAlertShortTermMax] = e.values[HistoryEntry::kShortTerm] > -17.5;
    e.flags[HistoryEntry::kAlertMomentaryMin] = e.values[HistoryEntry::kMomentary] < -36;
    history.Add(e);
  }
  history.At(1700)->marker = 1;
  const IArgbColour text(255, 220, 220, 225), accent(255, 240, 240, 240), major(255, 110, 110, 120),
      minor(255, 70, 70, 80);
  auto* graph = new IGraphControl(plug, IBounds(90, 30, 520, 370), 1.0);
  graph->history = &history;
  graph->SetTextStyles(text, 10, accent, major, minor, "LUFS");
  graph->SelectTimeScale(8);  // 10 minutes
  graph->showSL = graph->showML = graph->showLRA = graph->showIL = graph->showTarget = graph->showPresence = 1;
  graph->loudnessAlerts = 1;
  graph->SetDistributionMode(IGraphControl::kDistributionSL);
  graph->HandleHover(330, 150, IMouseKeys());
  editor->AddControl(graph);
  auto* scale = new IMeterScaleControl(plug, IBounds(590, 30, 596, 370));
  scale->SetTextStyles(text, 9, accent, major, minor, "dB");
  editor->AddControl(scale);
  const char* titles[] = {"ML", "SL", "TP"};
  const double levels[] = {-14.5, -21.0, -2.4};
  for (int k = 0; k < 3; ++k) {
    auto* meter = new IMeterControl(plug, IBounds(600 + 22 * k, 20, 618 + 22 * k, 380), -1);
    meter->SetLabels(text, 11, titles[k], 9, "---");
    meter->level = levels[k];
    meter->peak = levels[k] + 3;
    meter->over = k == 2 ? 1.0 : 0.0;
    editor->AddControl(meter);
  }
  auto* lra = new IDynaMeterControl(plug, IBounds(672, 20, 692, 380));
  lra->SetLabels(text, 11, "LRA", 9, "---");
  lra->SetRange(0, 6, -60, accent, IArgbColour(255, 90, 160, 230), accent, accent);
  lra->visible = 1;
  lra->valueA = -29;
  lra->valueB = -17;
  editor->AddControl(lra);
  auto* plr = new IDynaMeterControl(plug, IBounds(700, 20, 720, 380));
  plr->SetLabels(text, 11, "PLR", 9, "---");
  plr->SetRange(0, 6, -60, accent, accent, IArgbColour(255, 230, 80, 60), IArgbColour(255, 60, 200, 90));
  plr->visible = 1;
  plr->mode = IDynaMeterControl::kPlr;
  plr->valueA = 14;
  plr->nominalWidth = 12;
  plr->reference = -18;
  editor->AddControl(plr);
  plug->ConnectGraphics(editor);
  ASSERT_NE(editor->OpenWindow(host), nullptr);
  editor->drawArea = IBounds(0, 0, 760, 400);
  editor->PaintControls(editor->drawArea);
  const TempFolder folder;
  const std::string path = PicturePath(folder.Path(), "qf_meter_editor.png");
  ASSERT_TRUE(platform::RasterSavePng(*editor->DrawBitmap(), path));
  std::printf("saved %s\n", path.c_str());
  // The ML meter at -14.5 dB: navy below -24 dB, blue up to its level, faint above.
  EXPECT_EQ(editor->DrawBitmap()->Pixel(610, 300), 0xff000080u);
  EXPECT_EQ(editor->DrawBitmap()->Pixel(610, 170), 0xff0000ffu);
  EXPECT_NE(editor->DrawBitmap()->Pixel(610, 140), 0xff0000ffu);
  delete plug;
  platform::DestroyWindow(host);
  platform::SetWindowBackend(nullptr);
}

}  // namespace
