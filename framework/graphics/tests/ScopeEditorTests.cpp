// The display in a headless editor of a twelve-band test product, driven by hover, drags, the
// wheel and the band menu; one test saves the painted editor as scope_editor.png in the test's
// temporary folder for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/tests/ScopeEditorFixture.h"
#include "platform/graphics/RasterPng.h"

namespace {

using P = EqTestProduct;

class ScopeEditor : public ScopeEditorFixture {};

TEST_F(ScopeEditor, HoverFindsTheBandAndItsProximity) {
  platform::InjectMouseMove(*window, BandX(2), BandY(2));
  EXPECT_EQ(Last().kind, "hover");
  EXPECT_EQ(Last().band, 2);
  EXPECT_EQ(scope->hoverFlag[2], 1);
  EXPECT_DOUBLE_EQ(scope->proximity[2], 1.0);
  EXPECT_EQ(scope->mouseX, BandX(2));
  EXPECT_NEAR(scope->mouseFrequency, 400, 4);
  EXPECT_NEAR(scope->mouseDb, 0, 0.2);

  platform::InjectMouseMove(*window, BandX(2) + 14, BandY(2));  // half the reach of 4 s = 28
  EXPECT_EQ(Last().band, -1);
  EXPECT_DOUBLE_EQ(scope->proximity[2], 0.5);
  EXPECT_EQ(scope->hoverFlag[1], 0);

  platform::InjectMouseLeave();
  EXPECT_EQ(Last().kind, "hover");
  EXPECT_EQ(Last().band, -1);
  EXPECT_EQ(scope->mouseX, -1);
  EXPECT_EQ(scope->mouseFrequency, 1.0);
  EXPECT_DOUBLE_EQ(scope->proximity[2], 0.5);  // kept for the fade-out
}

TEST_F(ScopeEditor, PressSelectsADraggedHandleMovesItsBand) {
  Click(BandX(2), BandY(2));
  EXPECT_EQ(scope->selectedBand, 2);
  EXPECT_EQ(Sent(P::kCurrentBand), (std::vector<double>{2.0 / 11}));

  const int x = BandX(1), y = BandY(1);
  platform::InjectButton(*window, platform::MouseButton::Left, true, x, y);
  platform::InjectMouseMove(*window, x + 40, y - 44);
  platform::InjectButton(*window, platform::MouseButton::Left, false, x + 40, y - 44);
  bool dragged = false;
  for (const P::Event& e : plug->events)
    if (e.kind == "drag") {
      dragged = true;
      EXPECT_EQ(e.band, 1);
      EXPECT_EQ(e.dx, 40);
      EXPECT_EQ(e.dy, -44);
      EXPECT_EQ(e.graphClick, 0);
    }
  EXPECT_TRUE(dragged);
  EXPECT_EQ(Last().kind, "release");
  EXPECT_EQ(Last().band, 1);  // kept through drag and release
  // 44 pixels of 440 over the 96 dB range, 40 pixels of 856 over 3.48 decades.
  EXPECT_NEAR(plug->ParameterAt(P::Gain(1))->value, 9.6, 0.01);
  EXPECT_NEAR(plug->ParameterAt(P::Freq(1))->value, 200 * std::pow(3000.0, 40.0 / 856), 0.5);
  EXPECT_NEAR(BandX(1), x + 40, 1);
  EXPECT_NEAR(BandY(1), y - 44, 1);
  EXPECT_EQ(scope->dragging, 0);
  EXPECT_EQ(scope->dragDx, 0);
}

TEST_F(ScopeEditor, DragsInTheStripsStep) {
  struct Case {
    int x, y, dx, dy;
    int left, right, bottom, step;
    double eventDx, eventDy;
  };
  const Case cases[] = {
      {600, 430, 5, -3, 0, 0, 1, 1, 5, 0},    // bottom: horizontal steps
      {20, 300, 4, 6, 1, 0, 0, 1, 0, 6},      // left: vertical steps
      {850, 300, 4, -6, 0, 1, 0, -1, 0, -6},  // right
      {600, 300, 4, -6, 0, 0, 0, 0, 0, 0},    // the open graph: no movement passed on
  };
  for (const Case& c : cases) {
    plug->events.clear();
    platform::InjectButton(*window, platform::MouseButton::Left, true, c.x, c.y);
    ASSERT_EQ(Last().kind, "press");
    EXPECT_EQ(Last().graphClick, 1);
    platform::InjectMouseMove(*window, c.x + c.dx, c.y + c.dy);
    platform::InjectButton(*window, platform::MouseButton::Left, false, c.x + c.dx, c.y + c.dy);
    const P::Event& drag = plug->events[1];
    EXPECT_EQ(drag.kind, "drag");
    EXPECT_EQ(drag.band, -1);
    EXPECT_EQ(drag.left, c.left) << c.x;
    EXPECT_EQ(drag.right, c.right) << c.x;
    EXPECT_EQ(drag.bottom, c.bottom) << c.x;
    EXPECT_EQ(drag.step, c.step) << c.x;
    EXPECT_EQ(drag.dx, c.eventDx) << c.x;
    EXPECT_EQ(drag.dy, c.eventDy) << c.x;
    EXPECT_EQ(scope->leftStripFlag + scope->rightStripFlag + scope->bottomStripFlag + scope->graphClick, 0);
  }
  // A press outside the graph on no band tells the owner nothing.
  plug->events.clear();
  Click(3, 200);
  ASSERT_EQ(plug->events.size(), 1u);
  EXPECT_EQ(Last().kind, "release");
}

TEST_F(ScopeEditor, WheelSteps) {
  Wheel(850, 300, -1);  // right strip, towards the user: +1 step
  EXPECT_EQ(Last().kind, "wheel");
  EXPECT_EQ(Last().right, 1);
  EXPECT_EQ(Last().step, 1);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(P::kEqScale)->value, 105);
  EXPECT_NEAR(scope->eHi - scope->eLo, 96 * 1.05, 1e-9);
  Wheel(850, 300, 2);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(P::kEqScale)->value, 95);
  EXPECT_EQ(scope->step, 0);
  EXPECT_EQ(scope->wheel, 0);

  Wheel(20, 300, 1);
  EXPECT_EQ(Last().left, 1);
  EXPECT_EQ(Last().step, -1);
  Wheel(600, 300, 1);
  EXPECT_EQ(Last().graphClick, 1);
  EXPECT_EQ(Last().left + Last().right + Last().bottom, 0);
  Wheel(BandX(3), BandY(3), 1);
  EXPECT_EQ(Last().band, 3);
  EXPECT_EQ(Last().graphClick, 0);
  const size_t before = plug->events.size();
  Wheel(3, 300, 1);  // outside the graph
  EXPECT_EQ(plug->events.size(), before);
}

TEST_F(ScopeEditor, DoubleClickOnABandTogglesIt) {
  platform::InjectDoubleClick(*window, BandX(0), BandY(0));
  EXPECT_EQ(plug->ParameterAt(P::Active(0))->value, 0.0);
  EXPECT_EQ(plug->active[0], 0);
  platform::InjectButton(*window, platform::MouseButton::Left, false, BandX(0), BandY(0));
  const size_t before = plug->events.size();
  platform::InjectDoubleClick(*window, 3, 3);
  platform::InjectButton(*window, platform::MouseButton::Left, false, 3, 3);
  EXPECT_EQ(plug->events.size(), before + 1);  // the release only
}

TEST_F(ScopeEditor, ActiveBeforeInactiveThenTheHigherBand) {
  for (int b : {0, 1, 5}) editor->EnterParameterValue(P::Freq(b), 3000, false);
  editor->EnterParameterValue(P::Active(1), 0, false);  // bands 0 (active), 1 (inactive), 5 (inactive)
  ASSERT_EQ(BandX(0), BandX(5));
  platform::InjectMouseMove(*window, BandX(0), BandY(0));
  EXPECT_EQ(scope->hitBand, 0);
  editor->EnterParameterValue(P::Active(0), 0, false);
  platform::InjectMouseMove(*window, BandX(0) + 1, BandY(0));
  EXPECT_EQ(scope->hitBand, 5);
  editor->EnterParameterValue(P::Active(1), 1, false);
  platform::InjectMouseMove(*window, BandX(0), BandY(0));
  EXPECT_EQ(scope->hitBand, 1);
}

TEST_F(ScopeEditor, BandMenuOfAPeak) {
  Backend().AnswerMenu("Solo");
  Click(BandX(0), BandY(0), platform::MouseButton::Right);
  ASSERT_EQ(Backend().MenusShown().size(), 1u);
  const std::vector<platform::PopupMenuItem>& items = Backend().MenusShown().back().menu.items;
  EXPECT_EQ(Labels(items), (std::vector<std::string>{"Filter 1", "-", "Type : A-Peak", "Channel : Stereo",
                                                     "Slope : 12 dB/oct", "Freq. : 100.00 Hz (G 2 +35C)",
                                                     "Sens. : 0.00 dB", "Q : 0.700", "-", "Type", "Channel", "Slope",
                                                     "-", "Solo", "Reset"}));
  EXPECT_TRUE(items[0].checked);
  EXPECT_TRUE(items[2].greyed && items[7].greyed);
  ASSERT_TRUE(items[9].isSubmenu);
  ASSERT_EQ(items[9].submenu.size(), 18u);
  EXPECT_TRUE(items[9].submenu[9].separator);
  EXPECT_TRUE(items[9].submenu[0].checked);
  EXPECT_EQ(items[9].submenu[10].label, "Gain");
  EXPECT_TRUE(items[10].isSubmenu && items[10].submenu[0].checked);
  EXPECT_FALSE(items[11].isSubmenu);  // a peak has no slope
  EXPECT_TRUE(items[11].greyed);
  EXPECT_FALSE(items[13].checked);

  ASSERT_EQ(MenuEvent().kind, "menu");
  EXPECT_EQ(MenuEvent().action, 8);
  EXPECT_EQ(MenuEvent().band, 0);
  EXPECT_EQ(plug->solos[0], 1);
  EXPECT_EQ(Sent(P::Solo(0)), (std::vector<double>{1.0}));
  EXPECT_EQ(scope->menuAction, -1);
}

TEST_F(ScopeEditor, BandMenuActions) {
  struct Case {
    const char* answer;
    int action, value;
  };
  const Case cases[] = {{"Gain", 1, 9}, {"D-Peak", 1, 10}, {"Right/Side", 2, 2}, {"Reset", 4, -1}, {"Filter 1", 0, -1}};
  for (const Case& c : cases) {
    plug->events.clear();
    Backend().AnswerMenu(c.answer);
    Click(BandX(0), BandY(0), platform::MouseButton::Right);
    const P::Event& e = MenuEvent();
    EXPECT_EQ(e.kind, "menu") << c.answer;
    EXPECT_EQ(e.action, c.action) << c.answer;
    EXPECT_EQ(e.value, c.value) << c.answer;
  }
  EXPECT_EQ(plug->types[0], 0);  // reset to the default type
  EXPECT_EQ(plug->channels[0], 0);
  EXPECT_EQ(plug->active[0], 0);  // "Filter 1" toggled it

  // A closed menu, an info line and a click beside every band tell the owner nothing.
  plug->events.clear();
  Backend().AnswerMenuCancel();
  Click(BandX(0), BandY(0), platform::MouseButton::Right);
  Click(600, 300, platform::MouseButton::Right);
  EXPECT_EQ(Backend().MenusShown().size(), 6u);
  for (const P::Event& e : plug->events) EXPECT_EQ(e.kind, "release");
}

TEST_F(ScopeEditor, BandMenuOfGainAndDigitalTypes) {
  editor->EnterParameterValue(P::Type(0), 9, false);   // "Gain"
  editor->EnterParameterValue(P::Type(1), 10, false);  // "D-Peak", code 9
  Backend().AnswerMenuCancel();
  Click(BandX(0), BandY(0), platform::MouseButton::Right);
  const std::vector<platform::PopupMenuItem> gain = Backend().MenusShown().back().menu.items;
  EXPECT_EQ(gain[2].label, "Type : Gain");
  EXPECT_EQ(gain[4].label, "Slope : --");
  EXPECT_EQ(gain[7].label, "Q : --");
  EXPECT_FALSE(gain[11].isSubmenu);
  EXPECT_TRUE(gain[9].submenu[10].checked);

  // Shift and Control with the left button open the menu as the right button does.
  platform::InjectKey(platform::kKeyShift, true);
  platform::InjectKey(platform::kKeyControl, true);
  Backend().AnswerMenuCancel();
  Click(BandX(1), BandY(1));
  platform::InjectKey(platform::kKeyShift, false);
  platform::InjectKey(platform::kKeyControl, false);
  ASSERT_EQ(Backend().MenusShown().size(), 2u);
  const std::vector<platform::PopupMenuItem>& digital = Backend().MenusShown().back().menu.items;
  EXPECT_EQ(digital[0].label, "Filter 2");
  EXPECT_EQ(digital[2].label, "Type : D-Peak");
  EXPECT_TRUE(digital[9].submenu[11].checked);
  EXPECT_EQ(digital[9].submenu[11].label, "D-Peak");
  EXPECT_TRUE(digital[11].isSubmenu);  // the digital peak has its slope
}

// The scale labels are measured at the next paint, in the font of the new scale.
TEST_F(ScopeEditor, GuiRescaleMovesTheGraph) {
  Ticks(1);
  const int unscaled = scope->widthMinus48;
  EXPECT_GT(unscaled, 0);
  editor->ApplyScale(872, 450, 1.25, 1.25);
  EXPECT_EQ(scope->drawBounds, IBounds(0, 0, 1090, 562));
  EXPECT_EQ(scope->graph, IBounds(10, 6, 1080, 556));
  EXPECT_EQ(scope->handleSize, 8);
  EXPECT_EQ(scope->handleHit[2].Width(), 16);
  Ticks(1);
  EXPECT_GT(scope->widthMinus48, unscaled);
}

// Synthetic analyser data: a falling spectrum with a resonance at 1 kHz, per channel a little
// apart, as bins and as display points.
struct Analysis {
  static constexpr int kBins = 1025;
  static constexpr int kPoints = 120;
  std::vector<double> bins[3], points[3], frequencies;

  Analysis(double fs, double gain) {
    for (int c = 0; c < 3; ++c) {
      bins[c].resize(kBins);
      for (int k = 0; k < kBins; ++k) bins[c][k] = Level(std::max(k * fs / 2 / (kBins - 1), 1.0), gain * (1 + 0.3 * c));
    }
    for (int i = 0; i < kPoints; ++i) frequencies.push_back(10 * std::pow(2205.0, double(i) / (kPoints - 1)));
    for (int c = 0; c < 3; ++c)
      for (double f : frequencies) points[c].push_back(Level(f, gain * (1 + 0.3 * c)));
  }
  static double Level(double f, double gain) {
    const double r = f / 1000;
    return gain * 0.05 / std::sqrt(1 + f / 200) * (1 + 6 / (1 + 400 * (r - 1 / r) * (r - 1 / r)));
  }
  void Lend(ScopeSource& s) const {
    s.pointCount = kPoints;
    s.pointFrequencies = frequencies.data();
    s.binCount = kBins;
    for (int c = 0; c < 3; ++c) {
      s.pointLevels[c] = points[c].data();
      s.binLevels[c] = bins[c].data();
    }
  }
};

TEST_F(ScopeEditor, PaintsEveryLayerAndSavesAPicture) {
  Analysis a(48000, 1.0), b(48000, 0.5), side(48000, 0.2);
  a.Lend(scope->sourceA);
  b.Lend(scope->sourceB);
  side.Lend(scope->sideChain);
  scope->showSideChain = 1;
  scope->sourceChannel[0] = 1;
  scope->colourStripMode = 1;
  scope->peakReadoutMode = 1;
  scope->cheatSheetIndex = 1;
  scope->slopeReadout = 1;
  scope->slopeValue = 4.5;
  scope->maxGainReduction = 0.5;
  scope->channelCurveShown[3] = 1;
  editor->EnterParameterValue(P::Gain(2), 9, false);
  editor->EnterParameterValue(P::Type(1), 2, false);  // a high cut: marker from curve to handle
  editor->EnterParameterValue(P::Q(1), 2.0, false);
  editor->EnterParameterValue(P::Channel(3), 1, false);
  editor->EnterParameterValue(P::Gain(3), -6, false);
  platform::InjectMouseMove(*window, BandX(2) + 6, BandY(2) + 4);
  Ticks(1);
  EXPECT_GT(plug->prePaints, 0);
  // Per column: four band lines, four sums and the hovered band's fill.
  EXPECT_GT(plug->responseCalls, 8 * scope->graphWidth);
  EXPECT_GT(scope->peakLevel[0], -90);
  EXPECT_NEAR(scope->peakFrequency[0], 1000, 150);

  // The hovered handle's ring and the band colour are drawn at its centre.
  const platform::RasterBitmap* bitmap = editor->DrawBitmap();
  ASSERT_NE(bitmap, nullptr);
  const uint32_t centre = bitmap->Pixel(BandX(2), BandY(2));
  EXPECT_NE(centre & 0xffffff, 0x101215u);
  // In the temporary folder: a run from the source tree leaves nothing there.
  const std::string path = ::testing::TempDir() + "scope_editor.png";
  EXPECT_TRUE(platform::RasterSavePng(*bitmap, path.c_str()));
  std::printf("saved %s\n", path.c_str());
}

TEST_F(ScopeEditor, SpectrumCurvesSitAtTheirLevels) {
  struct Case {
    int mode;
    double levelDb, tilt;
    double frequency;
    bool difference;
    int y;  // on the spectrum scale -96 .. 0 (the EQ scale -60 .. +36 for a difference)
  };
  const Case cases[] = {
      {0, -48, 0, 1000, false, 225},  {0, -48, 0, 150, false, 225},  {1, -24, 0, 1000, false, 115},
      {2, -72, 0, 3000, false, 335},  {0, -48, 3, 1000, false, 225}, {0, -48, 3, 4000, false, 198},
      {1, -48, -6, 250, false, 170},  {0, -400, 0, 1000, true, 170},
  };
  for (const Case& c : cases) {
    const double m = std::pow(10.0, c.levelDb / 20);
    std::vector<double> bins(1025, m), frequencies, levels;
    for (int i = 0; i < 50; ++i) frequencies.push_back(10 * std::pow(2205.0, i / 49.0)), levels.push_back(m);
    for (ScopeSource* s : {&scope->sourceA, &scope->sourceB}) {
      *s = ScopeSource();
      s->pointCount = 50;
      s->pointFrequencies = frequencies.data();
      s->pointLevels[0] = levels.data();
      s->binCount = 1025;
      s->binLevels[0] = bins.data();
    }
    scope->gridShown = 0;
    scope->bandDisplay = 0;
    scope->sourceChannel[0] = 1, scope->sourceChannel[1] = 0, scope->sourceChannel[2] = 0;
    scope->showSourceB = c.difference;
    scope->differenceDisplay = c.difference;
    scope->analyserMode = c.mode;
    scope->spectrumTilt = c.tilt;
    editor->GetControl(0)->needsRedraw = true;  // the background beneath, so each case starts clean
    scope->needsRedraw = true;
    Ticks(1);
    const int x = scope->graph.left +
                  int(scope->graphWidth * std::log10(c.frequency / scope->fLo) / std::log10(scope->fHi / scope->fLo));
    EXPECT_NEAR(StrongestRow(*editor->DrawBitmap(), x, scope->graph.top + 40, scope->graph.bottom - 40), c.y, 1)
        << c.mode << " " << c.levelDb << " " << c.tilt << " " << c.frequency;
  }
}

TEST_F(ScopeEditor, ResponseCurvesFollowTheBands) {
  for (int b = 0; b < P::kBands; ++b) editor->EnterParameterValue(P::Active(b), b == 2, false);
  editor->EnterParameterValue(P::Freq(2), 1000, false);
  editor->EnterParameterValue(P::Gain(2), 12, false);
  scope->gridShown = 0;
  scope->highlightMode = 1;  // no handles over the curves
  Ticks(1);
  const platform::RasterBitmap& bitmap = *editor->DrawBitmap();
  // The sum is three pixels thick from its point down: +12 dB at 1 kHz, 0 dB far below it.
  EXPECT_NEAR(StrongestRow(bitmap, 500, scope->graph.top + 40, scope->graph.bottom - 40), 116, 1.5);
  EXPECT_NEAR(StrongestRow(bitmap, 150, scope->graph.top + 40, scope->graph.bottom - 40), 171, 1.5);
}

// With the curve inactive (the owner's equaliser bypassed) every handle is drawn as that of an
// inactive band, the band lines are left out and the sum curve, still in its place, turns grey.
TEST_F(ScopeEditor, AnInactiveCurveDrawsTheBandsAsInactive) {
  for (int b = 0; b < P::kBands; ++b) editor->EnterParameterValue(P::Active(b), b == 2, false);
  editor->EnterParameterValue(P::Freq(2), 1000, false);
  editor->EnterParameterValue(P::Gain(2), 12, false);
  scope->gridShown = 0;
  const int top = scope->graph.top + 40, bottom = scope->graph.bottom - 40, x = 500;
  // What a paint shows: the sum curve's row and colour at x without the handles over it; every
  // handle's centre without the curves beneath.
  struct Seen {
    int row;
    uint32_t curve;
    std::vector<uint32_t> handles;
  };
  const auto paint = [&] {
    const auto repaint = [&] {
      editor->GetControl(0)->needsRedraw = true;
      scope->needsRedraw = true;
      Ticks(1);
      return editor->DrawBitmap();
    };
    Seen seen;
    scope->highlightMode = 1;
    const platform::RasterBitmap* bitmap = repaint();
    seen.row = StrongestRow(*bitmap, x, top, bottom);
    seen.curve = bitmap->Pixel(x, seen.row);
    scope->highlightMode = 0;
    scope->bandCurvesShown = 0;
    const std::vector<int> shown(std::begin(scope->channelCurveShown), std::end(scope->channelCurveShown));
    std::fill(std::begin(scope->channelCurveShown), std::end(scope->channelCurveShown), 0);
    bitmap = repaint();
    for (int b = 0; b < P::kBands; ++b) seen.handles.push_back(bitmap->Pixel(BandX(b), BandY(b)));
    scope->bandCurvesShown = 1;
    std::copy(shown.begin(), shown.end(), std::begin(scope->channelCurveShown));
    return seen;
  };
  const Seen active = paint();
  scope->curveActive = 0;
  const Seen bypassed = paint();
  // The sum curve keeps its place (+12 dB at 1 kHz), in grey instead of orange.
  EXPECT_NEAR(bypassed.row, active.row, 1.5);
  EXPECT_NEAR((bypassed.curve >> 16) & 255, bypassed.curve & 255, 4) << std::hex << bypassed.curve;
  EXPECT_GT((active.curve >> 16) & 255, (active.curve & 255) + 50) << std::hex << active.curve;
  // The active band's handle is drawn as those of the bands switched off.
  EXPECT_NE(active.handles[2], active.handles[3]);
  for (int b = 0; b < P::kBands; ++b) EXPECT_EQ(bypassed.handles[b], active.handles[b == 2 ? 3 : b]) << b;
}

TEST_F(ScopeEditor, WithoutAResponseOnlyThePrePaintRuns) {
  scope->SetResponseCallback(nullptr, nullptr);
  Ticks(3);
  EXPECT_GT(plug->prePaints, 0);
  EXPECT_EQ(plug->responseCalls, 0);
  const platform::RasterBitmap* bitmap = editor->DrawBitmap();
  for (int y = 0; y < 450; y += 7)
    for (int x = 0; x < 872; x += 7) ASSERT_EQ(bitmap->Pixel(x, y) & 0xffffff, 0x101215u) << x << " " << y;
}

TEST_F(ScopeEditor, LevelStripOfOnePointAndManyBandsStayInTheirTables) {
  // One display point: no neighbour to interpolate with, so no strip; nothing is read beside it.
  const double f[1] = {1000}, level[1] = {0.5}, bins[2] = {0.5, 0.5};
  scope->sourceA.pointCount = 1;
  scope->sourceA.pointFrequencies = f;
  scope->sourceA.binCount = 2;
  for (int c = 0; c < 3; ++c) {
    scope->sourceA.pointLevels[c] = level;
    scope->sourceA.binLevels[c] = bins;
  }
  scope->colourStripMode = 2;
  scope->bandDisplay = 0;  // only the spectrum matters here
  // Up to 4.8 kHz only the 0 Hz bin lies in range: raw bins make a single point.
  scope->zoomFrequency = 0.5;
  scope->offsetFrequency = 0.5;
  scope->UpdateFrequencyRange();
  ASSERT_LT(scope->fHi, 24000);
  for (int mode : {0, 1, 2}) {
    scope->analyserMode = mode;
    scope->needsRedraw = true;
    Ticks(1);
  }
  scope->bandDisplay = 1;
  // More bands than the display shows.
  int active[20], types[20], channels[20], slopes[20], solos[20];
  double gains[20], freqs[20], qs[20];
  for (int i = 0; i < 20; ++i) {
    active[i] = 1, types[i] = 0, channels[i] = 0, slopes[i] = 0, solos[i] = 0;
    gains[i] = 3, freqs[i] = 50.0 * (i + 1), qs[i] = 1;
  }
  scope->SetBandData(20, active, types, gains, freqs, qs, channels, slopes, solos);
  EXPECT_EQ(scope->bandCount, 12);
  platform::InjectMouseMove(*window, 400, 200);
  scope->needsRedraw = true;
  Ticks(1);
  scope->SetBandData(P::kBands, plug->active, plug->types, plug->gains, plug->freqs, plug->qs, plug->channels,
                     plug->slopes, plug->solos);
}

}  // namespace
