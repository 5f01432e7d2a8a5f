// The display in the band equalisers' form, painted headless and checked at known pixels: where
// handles sit and when they are left out, how the band curves and sums fill, the reference and
// the post spectrum against it, the band listen, the read-outs and the band menu of each type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/graphics/scope/LevelColour.h"
#include "framework/graphics/tests/ScopeEditorFixture.h"

namespace {

using P = EqTestProduct;

class ScopeBandEq : public ScopeEditorFixture {
 public:
  ScopeBandEq() : ScopeEditorFixture(true) {}

  void SetUp() override {
    ScopeEditorFixture::SetUp();
    scope->gridShown = 0;
    for (int b = 0; b < P::kBands; ++b) Set(P::Active(b), 0);
  }
  void Set(int index, double plain) { editor->EnterParameterValue(index, plain, false); }
  // Only the given curves: the sum of channel 0 when asked, each band's own when asked.
  void ShowCurves(bool sum, bool bands) {
    for (int k = 0; k < 5; ++k) scope->channelCurveShown[k] = sum && k == 0;
    scope->bandCurvesShown = bands;
  }
};

// A colour laid over the panel at an alpha, as the raster blends it (to within rounding).
uint32_t OverPanel(const IArgbColour& c, int alpha) {
  const int panel[3] = {0x10, 0x12, 0x15}, colour[3] = {c.R, c.G, c.B};
  uint32_t out = 0;
  for (int i = 0; i < 3; ++i) out = out << 8 | uint32_t(panel[i] + (colour[i] - panel[i]) * alpha / 255.0 + 0.5);
  return out;
}

void ExpectColourNear(uint32_t drawn, uint32_t expected, const char* what) {
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(int(drawn >> shift & 255), int(expected >> shift & 255), 2) << what << std::hex << " " << drawn;
}

TEST_F(ScopeBandEq, CutHandlesSitAtTheirResonance) {
  Set(P::Type(0), 1);  // "A - Low Cut"
  Set(P::Q(0), 0.7);
  // At zoom 1 the EQ axis runs from -60 to +36 dB over 440 pixels up from 445.
  EXPECT_EQ(BandY(0), 445 - int(60 / 96.0 * 440));
  EXPECT_EQ(BandY(0), scope->DbToY(0, 1 / 96.0));
  Set(P::Q(0), 1.4);
  EXPECT_EQ(BandY(0), 445 - int((60 + 20 * std::log10(2.0)) / 96 * 440));
  EXPECT_NEAR(scope->HandleHeightDb(0), 6.0206, 1e-4);
}

TEST_F(ScopeBandEq, AHandleLeavingTheGraphIsNotDrawn) {
  ShowCurves(false, false);
  Set(P::kEqScale, 50);  // the EQ axis -30 .. +18 dB
  ASSERT_DOUBLE_EQ(scope->eHi, 18);
  const int x = BandX(3);
  Set(P::Gain(3), 12);
  ASSERT_GT(BandY(3) - scope->handleSize, scope->graph.top);
  Repaint();
  EXPECT_NE(DrawnAt(x, BandY(3)), kPanel);  // an inactive handle, wholly inside
  Set(P::Gain(3), 17.7);  // its centre 3 pixels below the top: the square leaves the graph
  ASSERT_EQ(BandY(3), scope->graph.top + 3);
  Repaint();
  for (int dy = 0; dy < scope->handleSize; ++dy) EXPECT_EQ(DrawnAt(x, BandY(3) + dy), kPanel) << dy;
}

TEST_F(ScopeBandEq, SumsFillUntilABandIsHoveredWhoseOwnCurveThenFills) {
  ShowCurves(true, true);
  Set(P::Active(2), 1);
  Set(P::Freq(2), 1000);
  Set(P::Gain(2), 12);
  ASSERT_EQ(BandX(2), 500);
  // Beside the handle, halfway between the curve (+12 dB, y 115) and the 0 dB line (y 170).
  const int x = 512, y = 142;
  platform::InjectMouseMove(*window, 600, 440);  // over the bottom strip, away from every handle
  platform::InjectMouseLeave();
  Repaint();
  ExpectColourNear(DrawnAt(x, y), OverPanel(scope->channelCurve[0], 32), "sum at 32");

  platform::InjectMouseMove(*window, BandX(2), BandY(2));
  ASSERT_EQ(scope->hitBand, 2);
  ASSERT_DOUBLE_EQ(scope->proximity[2], 1.0);
  Repaint();
  const IArgbColour band = LevelColour(std::log(10.0), std::log(22000.0), std::log(1000.0));
  ExpectColourNear(DrawnAt(x, y), OverPanel(band, 64), "band at 64, sum at 0");

  // Listening to a region hides the bands: only the panel is left there.
  scope->highlightMode = 1;
  platform::InjectMouseMove(*window, 200, 300);
  Repaint();
  EXPECT_EQ(DrawnAt(x, y), kPanel);
  EXPECT_EQ(DrawnAt(x, 115), kPanel);  // nor the curve's line
}

TEST_F(ScopeBandEq, InactiveBandsDrawTheirLinesToo) {
  ShowCurves(false, true);
  Set(P::Freq(2), 1000);
  Set(P::Gain(2), 12);
  Repaint();
  // The line over the peak, beside the handle.
  bool drawn = false;
  for (int y = 100; y < 140; ++y) drawn = drawn || DrawnAt(520, y) != kPanel;
  EXPECT_TRUE(drawn);
}

TEST_F(ScopeBandEq, ReferenceAndThePostSpectrumAgainstIt) {
  // The reference: points at -48 dB, its curve over the bins at -24 dB.
  std::vector<double> curve(1025, std::pow(10.0, -24 / 20.0)), points(50, std::pow(10.0, -48 / 20.0)), frequencies;
  for (int i = 0; i < 50; ++i) frequencies.push_back(10 * std::pow(2205.0, i / 49.0));
  scope->SetReference(50, frequencies.data(), points.data(), 1025, curve.data());
  scope->bandDisplay = 0;
  scope->showSourceA = scope->showSourceB = 0;
  const int x = 500, top = scope->graph.top + 30, bottom = scope->graph.bottom - 40;
  struct Case {
    int mode;
    double referenceLevel;
    int difference;
    int y;
  };
  const Case cases[] = {
      {0, 0, 0, 115},    // smoothed: the curve at -24 dB on the level axis (-96 .. 0)
      {1, 0, 0, 115},    // "ISO Smoothed" draws the reference smoothed, from its curve
      {2, 0, 0, 115},    // raw bins
      {0, 12, 0, 60},    // raised by its level
      {0, 0, 1, 170},    // post as the reference: 0 dB on the EQ axis (-60 .. +36)
      {0, -6, 1, 143},   // the reference 6 dB lower: post lies 6 dB above it
  };
  for (const Case& c : cases) {
    scope->analyserMode = c.mode;
    scope->SetReferenceLevel(c.referenceLevel);
    scope->showReference = !c.difference;
    scope->referenceDifference = c.difference;
    if (c.difference) {
      // The post spectrum: the same level as the reference's curve.
      scope->sourceB = scope->reference;
      scope->sourceB.pointLevels[0] = curve.data();
      scope->showSourceB = 1;
      scope->sourceChannel[0] = 1, scope->sourceChannel[1] = scope->sourceChannel[2] = 0;
    }
    EXPECT_NEAR(StrongestRow(Repaint(), x, top, bottom), c.y, 1) << c.mode << " " << c.referenceLevel;
  }
  // A band listen shows the post spectrum as it is, not against the reference.
  scope->highlightMode = 1;
  EXPECT_NEAR(StrongestRow(Repaint(), x, top, bottom), 445 - int(72 / 96.0 * 440), 1);
}

// The predicted post spectrum: source A with the EQ added, unless the options keep the measured
// source B while a band is dragged or leave the EQ out while the curve is inactive.
TEST_F(ScopeBandEq, ThePredictedPostSpectrumAndItsOptions) {
  std::vector<double> frequencies, a(50, std::pow(10.0, -48 / 20.0)), b(50, std::pow(10.0, -72 / 20.0));
  for (int i = 0; i < 50; ++i) frequencies.push_back(10 * std::pow(2205.0, i / 49.0));
  auto source = [&](ScopeSource& s, const std::vector<double>& levels) {
    s = ScopeSource();
    s.pointCount = 50;
    s.pointFrequencies = frequencies.data();
    s.pointLevels[1] = levels.data();
  };
  source(scope->sourceA, a);
  source(scope->sourceB, b);
  scope->SetResponseCallback([](void*, double, int, int) { return 12.0; }, nullptr);
  scope->bandDisplay = 1;
  ShowCurves(false, false);
  scope->showSourceA = 0;
  scope->showSourceB = 1;
  scope->replaceBWithEq = 1;
  scope->sourceChannel[0] = scope->sourceChannel[2] = 0, scope->sourceChannel[1] = 1;
  scope->analyserMode = 1;  // drawn from the display points
  // On the level axis of -96 .. 0 dB over the graph's 440 rows.
  auto row = [](double db) { return 445 - int((db + 96) / 96 * 440); };
  struct Case {
    uint8_t measuredWhileDragging, followsCurveActive, dragHeld;
    int curveActive;
    double db;
  };
  const Case cases[] = {
      {0, 0, 0, 1, -36}, {1, 1, 0, 1, -36},  // A shaped by the EQ
      {0, 0, 0, 0, -36}, {0, 1, 0, 0, -48},  // the curve inactive: A as it is, where the option says so
      {0, 0, 1, 1, -36}, {1, 0, 1, 1, -72},  // a band dragged: the measured B, where the option says so
  };
  const int x = 500, top = scope->graph.top + 5, bottom = scope->graph.bottom - 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db);
    scope->measuredBWhileDragging = c.measuredWhileDragging;
    scope->predictionFollowsCurveActive = c.followsCurveActive;
    scope->bandDragHeld = c.dragHeld;
    scope->curveActive = c.curveActive;
    EXPECT_NEAR(StrongestRow(Repaint(), x, top, bottom), row(c.db), 2);
  }
}

TEST_F(ScopeBandEq, ReadoutsFormatTheFrequencyAndKeepTheSelectedBand) {
  struct Case {
    double frequency;
    const char* text;
  };
  const Case cases[] = {{12345.6, "12346"}, {1234.56, "1234.6"}, {123.456, "123.46"}, {12.3456, "12.346"}};
  IScope::CursorReadout r;
  for (const Case& c : cases) {
    plug->freqs[0] = c.frequency;  // the display reads the band arrays
    scope->hitBand = 0;
    scope->mouseX = 300, scope->mouseY = 300;  // elsewhere in the graph
    ASSERT_TRUE(scope->MakeCursorReadout(&r));
    EXPECT_STREQ(r.frequencyText, c.text);
  }
  // The selected band's frequency and its note with the cents, wherever the mouse is; its gain.
  Set(P::Freq(0), 440);
  Set(P::Gain(0), -3.5);
  scope->mouseX = 800, scope->mouseY = 60;  // the right strip counts in this form
  ASSERT_TRUE(scope->MakeCursorReadout(&r));
  EXPECT_STREQ(r.frequencyText, "440.00");
  EXPECT_STREQ(r.noteText, "A 4  +0C");
  EXPECT_STREQ(r.eqText, "-3.5");
  EXPECT_STREQ(r.levelText, std::to_string(int(std::lround(scope->LevelDbAtY(60)))).c_str());
  scope->hitBand = -1;
  scope->mouseFrequency = 7900;
  ASSERT_TRUE(scope->MakeCursorReadout(&r));
  EXPECT_STREQ(r.noteText, "B 8");  // the mouse's note alone
  scope->mouseX = 3;
  EXPECT_FALSE(scope->MakeCursorReadout(&r));
}

TEST_F(ScopeBandEq, BandMenuOfEachType) {
  Backend().AnswerMenuCancel();
  Click(BandX(0), BandY(0), platform::MouseButton::Right);
  ASSERT_EQ(Backend().MenusShown().size(), 1u);
  const std::vector<platform::PopupMenuItem> peak = Backend().MenusShown().back().menu.items;
  EXPECT_EQ(Labels(peak), (std::vector<std::string>{"Filter 1", "-", "Type : A - Peak", "Channel : All",
                                                    "Slope : 12 dB", "Freq. : 100.00 Hz (G 2 +35C)", "Gain : 0.00 dB",
                                                    "Q : 0.700", "-", "Type", "Channel", "Slope", "-", "Solo", "Reset",
                                                    "-", "Invert Gain", "Invert Gain All", "-", "Move Out"}));
  EXPECT_FALSE(peak[0].checked);
  EXPECT_TRUE(peak[2].disabled && peak[7].disabled);
  ASSERT_EQ(peak[9].submenu.size(), 17u);  // sixteen types and one separator
  for (size_t i = 0; i < peak[9].submenu.size(); ++i) EXPECT_EQ(peak[9].submenu[i].separator, i == 9) << i;
  EXPECT_EQ(peak[9].submenu[10].label, "D - Peak");
  EXPECT_TRUE(peak[9].submenu[0].checked);

  // Slope for the shapes that have one; the inverts for those with a gain.
  for (int type = 0; type < 16; ++type) {
    Set(P::Type(0), type);
    Backend().AnswerMenuCancel();
    Click(BandX(0), BandY(0), platform::MouseButton::Right);
    const std::vector<platform::PopupMenuItem>& items = Backend().MenusShown().back().menu.items;
    const bool slopeless = type == 0 || (type >= 3 && type <= 6);
    const bool noGain = type == 1 || type == 2 || type == 7 || type == 8 || type == 10 || type == 11 || type == 15;
    EXPECT_EQ(items[11].isSubmenu, !slopeless) << type;
    EXPECT_EQ(items[11].disabled, slopeless) << type;
    EXPECT_EQ(items[16].disabled, noGain) << type;
    EXPECT_EQ(items[17].disabled, noGain) << type;
    EXPECT_FALSE(items[19].disabled) << type;
  }
}

TEST_F(ScopeBandEq, BandMenuChoices) {
  struct Case {
    const char* answer;
    int action, value;
  };
  const Case cases[] = {{"D - Peak", 1, 9}, {"Side", 2, 4}, {"96 dB", 3, 15}, {"Invert Gain", 5, -1},
                        {"Invert Gain All", 6, -1}, {"Move Out", 7, -1}, {"Solo", 8, -1}, {"Reset", 4, -1}};
  Set(P::Type(0), 1);  // a cut: its slope submenu; the inverts then follow "D - Peak"
  for (const Case& c : cases) {
    plug->events.clear();
    Backend().AnswerMenu(c.answer);
    Click(BandX(0), BandY(0), platform::MouseButton::Right);
    EXPECT_EQ(MenuEvent().kind, "menu") << c.answer;
    EXPECT_EQ(MenuEvent().action, c.action) << c.answer;
    EXPECT_EQ(MenuEvent().value, c.value) << c.answer;
  }
}

}  // namespace
