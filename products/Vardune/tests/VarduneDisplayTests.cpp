// Vardune's EQ display, as the editor layout makes it, painted headless at known pixels: the curves of a dynamic band (static to
// range filled, the live gain as the line) before and after a loud tone, the level dial on the
// band last pressed, the handles by mode, the band menu's commands, and the curve callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "framework/graphics/scope/IScope.h"
#include "products/Vardune/tests/VarduneEditorFixture.h"

namespace {

using namespace vardune;

struct Rgb {
  int r, g, b;
};
Rgb Split(uint32_t p) { return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)}; }

class VarduneDisplay : public VarduneEditorTest {
 public:
  void SetUp() override {
    VarduneEditorTest::SetUp();
    display = plugin->display;
    ASSERT_NE(display, nullptr);
    Open();
    plugin->IFxWrapper::Setup(48000, 256);
    // Only the band curves: no spectra, no grid, one band.
    for (int index : {kPreFilterSpectrum, kPostFilterSpectrum, kAnalyzerShowGrid}) SetFromHost(index, 0);
    for (int b = 0; b < kBands; ++b) SetFromHost(BandParam(b, kActive), kOff);
    SetFromHost(BandParam(0, kType), DynamicBand::kPeak);
    SetFromHost(BandParam(0, kFreq), 1000);
    SetFromHost(BandParam(0, kQ), 1);
    SetFromHost(BandParam(0, kMakeup), 6);
    SetFromHost(BandParam(0, kRange), -18);
    SetFromHost(BandParam(0, kThreshold), -60);
    SetFromHost(BandParam(0, kRatio), 50);
    SetFromHost(BandParam(0, kActive), kDynamic);
    Show();
  }

  // The settings and meters the editor was handed, then the whole editor painted afresh.
  void Show() {
    plugin->GuiRefreshTick(nullptr);
    graphics->GetControl(0)->needsRedraw = true;
    display->needsRedraw = true;
    Ticks(1);
  }
  uint32_t At(int x, int y) const { return graphics->DrawBitmap()->Pixel(x, y) & 0xffffff; }
  // The display's empty well on a row: at 20 Hz nothing but the sums' 0 dB line is drawn.
  uint32_t Empty(int y) const { return At(X(20), y); }
  int X(double f) const { return display->FreqToX(f, 1 / (std::log10(display->fHi) - std::log10(display->fLo))); }
  int Y(double db) const { return display->DbToY(db, 1 / (display->eHi - display->eLo)); }
  // The pointer moved there first: the display takes a click where it hovers.
  void Click(int x, int y, platform::MouseButton button = platform::MouseButton::Left) {
    Hover(x, y);
    VarduneEditorTest::Click(x, y, button);
  }
  // The row of a column between top and bottom that differs most from the panel.
  int StrongestRow(int x, int top, int bottom) const {
    int best = -1, most = 0;
    for (int y = top; y < bottom; ++y) {
      const Rgb p = Split(At(x, y)), e = Split(Empty(y));
      const int d = std::abs(p.r - e.r) + std::abs(p.g - e.g) + std::abs(p.b - e.b);
      if (d > most) best = y, most = d;
    }
    return best;
  }
  // A 1 kHz tone at full scale for the given time.
  void PlayTone(double seconds) {
    constexpr int kFrames = 256;
    std::vector<double> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
    double* in[2] = {left.data(), right.data()};
    double* out[2] = {outLeft.data(), outRight.data()};
    for (int n = 0; n < int(seconds * 48000);) {
      for (int i = 0; i < kFrames; ++i, ++n) left[size_t(i)] = right[size_t(i)] = std::sin(2 * std::numbers::pi * 1000 * n / 48000.0);
      plugin->ProcessDoubleBlock(in, 2, out, 2, kFrames);
    }
  }
  // The dial's values of band 0, as the editor's tick leaves them.
  void SetDial(double detector, double threshold, double gain, double held) {
    plugin->GuiRefreshTick(nullptr);  // what the tick had to take, taken before
    plugin->dial.detectorDb[0] = detector;
    plugin->dial.thresholdDb[0] = threshold;
    plugin->dial.gainDb[0] = gain;
    plugin->dial.heldGainDb[0] = held;
    display->needsRedraw = true;
    Ticks(1);
  }
  // The pixel at a radius from the handle's centre, at an angle in degrees (0 up, clockwise).
  uint32_t AtDial(double degrees, double radius) const {
    const double a = degrees * std::numbers::pi / 180;
    return At(display->handleX[0] + int(std::lround(radius * std::sin(a))),
              display->handleY[0] - int(std::lround(radius * std::cos(a))));
  }

  IScope* display = nullptr;
};

TEST_F(VarduneDisplay, ADynamicBandFillsFromItsStaticToItsRangeCurveUnderItsLiveLine) {
  const int x = X(1000);
  ASSERT_NEAR(display->handleY[0], Y(6), 1);  // the handle at the band's gain
  // The sum fills from +6 dB (static) down to 6 - 18 = -12 dB (range).
  EXPECT_NE(At(x, Y(-3)), Empty(Y(-3)));
  EXPECT_NE(At(x, Y(-10)), Empty(Y(-10)));
  EXPECT_EQ(At(x, Y(-15)), Empty(Y(-15)));
  EXPECT_EQ(At(x, Y(12)), Empty(Y(12)));
  // No signal, no gain change: beside the handle the live line lies on the static curve.
  const int beside = x + 12;
  auto curve = [&](int kind) {
    Vardune::BeginCurveRead(plugin.get());
    const double db = Vardune::BandResponseCallback(plugin.get(), display->FrequencyAtX(beside), 0, -1, kind);
    Vardune::EndCurveRead(plugin.get());
    return db;
  };
  ASSERT_GT(curve(1), 5);
  Vardune::BeginCurveRead(plugin.get());
  EXPECT_NEAR(Vardune::BandResponseCallback(plugin.get(), 1000, 0, -1, 1), 6, 0.01);  // a peak's gain at its centre
  EXPECT_NEAR(Vardune::BandResponseCallback(plugin.get(), 1000, 0, -1, 2), -12, 0.01);
  Vardune::EndCurveRead(plugin.get());
  EXPECT_NEAR(StrongestRow(beside, Y(20), Y(-30)), Y(curve(1)), 2);
  // A full-scale tone 60 dB over the threshold takes the whole range: the line moves to -12 dB.
  PlayTone(0.5);
  Show();
  EXPECT_NEAR(StrongestRow(x, Y(2), Y(-30)), Y(-12), 2);
  EXPECT_NEAR(StrongestRow(beside, Y(2), Y(-30)), Y(curve(0)), 2);
  EXPECT_NEAR(plugin->dial.gainDb[0], -18, 0.5);
  EXPECT_NEAR(plugin->dial.thresholdDb[0], -60, 1e-9);
}

TEST_F(VarduneDisplay, TheDialShowsTheBandLastPressed) {
  Click(display->handleX[0], display->handleY[0]);
  ASSERT_EQ(display->editedBand, 0);
  // Level -3 dB (60 to 345 degrees), threshold -30 dB (210), gain -18 dB (270 to 360), held -18.
  SetDial(-3, -30, -18, -18);
  auto grey = [](uint32_t p, int level) {
    const Rgb c = Split(p);
    return std::abs(c.r - level) < 12 && std::abs(c.g - level) < 12 && std::abs(c.b - level) < 12;
  };
  auto red = [](uint32_t p) { return Split(p).r > 140 && Split(p).g < 100; };
  // The needle's pixels, partly covered where it runs aslant.
  auto yellow = [](uint32_t p) { return Split(p).r > 130 && Split(p).g > 130 && Split(p).b < Split(p).r - 50; };
  EXPECT_TRUE(grey(AtDial(150, 12), 128)) << std::hex << AtDial(150, 12);
  EXPECT_TRUE(red(AtDial(315, 12))) << std::hex << AtDial(315, 12);
  EXPECT_TRUE(yellow(AtDial(210, 14))) << std::hex << AtDial(210, 14);
  EXPECT_TRUE(red(AtDial(270, 16))) << std::hex << AtDial(270, 16);  // the held needle over the level sector
  // Between 0 dB (straight up) and the level sector's start at 60 degrees: only the dial's disc.
  EXPECT_TRUE(grey(AtDial(30, 12), 0x28)) << std::hex << AtDial(30, 12);
  EXPECT_EQ(AtDial(30, 24), Empty(display->handleY[0] - 21));  // beyond the dial

  // -60 and +12 dB point the needle to one place, 0 dB straight up.
  SetDial(-60, 12, 0.1, -18);  // a gain change of 0.1 dB draws no gain sector
  EXPECT_TRUE(yellow(AtDial(60, 14))) << std::hex << AtDial(60, 14);
  EXPECT_FALSE(red(AtDial(330, 12)));
  SetDial(-60, 0, 0.1, -18);
  EXPECT_TRUE(yellow(AtDial(0, 14))) << std::hex << AtDial(0, 14);
  SetDial(-60, -60, 0.1, -18);
  EXPECT_TRUE(yellow(AtDial(60, 14))) << std::hex << AtDial(60, 14);

  // A static band shows none, nor does a press away from every band.
  SetFromHost(BandParam(0, kActive), kStatic);
  Show();
  EXPECT_FALSE(yellow(AtDial(60, 14)));
  SetFromHost(BandParam(0, kActive), kDynamic);
  Show();
  EXPECT_TRUE(yellow(AtDial(60, 14)));
  Click(X(100), Y(-30));
  EXPECT_EQ(display->editedBand, -1);
  Show();
  EXPECT_FALSE(yellow(AtDial(60, 14)));
}

TEST_F(VarduneDisplay, TheHandleRingTellsStaticFromDynamic) {
  // The ring's top, over the panel (the curves pass below it).
  const Rgb dynamicRing = Split(At(display->handleX[0], display->handleY[0] - 6));
  EXPECT_GT(dynamicRing.r - dynamicRing.g, 50);
  SetFromHost(BandParam(0, kActive), kStatic);
  Show();
  const Rgb staticRing = Split(At(display->handleX[0], display->handleY[0] - 6));
  EXPECT_LT(std::abs(staticRing.r - staticRing.g), 15);
  EXPECT_GT(staticRing.g, 100);
}

TEST_F(VarduneDisplay, NothingIsPaintedWithoutAllThreeCallbacks) {
  const int x = X(1000);
  display->SetCurveCallbacks(&Vardune::BandResponseCallback, &Vardune::BeginCurveRead, nullptr, plugin.get());
  Show();
  EXPECT_EQ(At(x, Y(-3)), Empty(Y(-3)));
  EXPECT_EQ(At(display->handleX[0], display->handleY[0]), Empty(display->handleY[0]));
  display->SetCurveCallbacks(&Vardune::BandResponseCallback, &Vardune::BeginCurveRead, &Vardune::EndCurveRead,
                             plugin.get());
  Show();
  EXPECT_NE(At(x, Y(-3)), Empty(Y(-3)));
}

TEST_F(VarduneDisplay, ABandOffOrLeftOutBySoloHasNoCurveOfItsOwn) {
  SetFromHost(BandParam(1, kFreq), 5000);
  SetFromHost(BandParam(1, kActive), kStatic);
  Vardune* p = plugin.get();
  auto own = [p](int band, int kind) {
    Vardune::BeginCurveRead(p);
    const double db = Vardune::BandResponseCallback(p, 100, 0, band, kind);
    Vardune::EndCurveRead(p);
    return db;
  };
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_LT(own(0, kind), -6) << kind;  // its detector's band pass, far below it
    EXPECT_EQ(own(2, kind), 0.0) << kind;  // off
  }
  SetFromHost(BandParam(1, kSolo), 1);
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_EQ(own(0, kind), 0.0) << kind;
    EXPECT_LT(own(1, kind), -6) << kind;
  }
}

TEST_F(VarduneDisplay, TheBandMenuHasDynamicAndNoSlope) {
  auto menu = [&] {
    platform::Headless()->AnswerMenuCancel();
    Click(display->handleX[0], display->handleY[0], platform::MouseButton::Right);
    return platform::Headless()->MenusShown().back().menu.items;
  };
  std::vector<platform::PopupMenuItem> items = menu();
  std::vector<std::string> labels;
  for (const platform::PopupMenuItem& item : items) labels.push_back(item.separator ? "-" : item.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Filter 1", "-", "Type : Peak EQ", "Channel : All",
                                               "Freq. : 1000.0 Hz (B 5 +21C)", "Gain : 6.00 dB", "Q : 1.000", "-",
                                               "Type", "Channel", "-", "Dynamic", "Solo", "Reset", "-", "Invert Gain",
                                               "Invert Gain All", "-", "Move Out"}));
  EXPECT_TRUE(items[0].checked);
  EXPECT_TRUE(items[11].checked && !items[11].disabled);
  // An off band's "Dynamic" cannot be chosen.
  SetFromHost(BandParam(0, kActive), kOff);
  Show();
  items = menu();
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items[11].disabled);

  // Each choice carried out on the band by Vardune's command.
  SetFromHost(BandParam(0, kActive), kStatic);
  Show();
  struct Case {
    const char* answer;
    int setting;
    double expected;
  };
  const Case cases[] = {{"Dynamic", kActive, kDynamic}, {"Invert Gain", kMakeup, -6}, {"Solo", kSolo, 1},
                        {"HighShelf", kType, DynamicBand::kHighShelf}, {"Mid", kChMode, DynamicBand::kMid},
                        {"Filter 1", kActive, kOff}, {"Filter 1", kActive, kDynamic}};
  for (const Case& c : cases) {
    platform::Headless()->AnswerMenu(c.answer);
    Click(display->handleX[0], display->handleY[0], platform::MouseButton::Right);
    EXPECT_EQ(Value(BandParam(0, c.setting)), c.expected) << c.answer;
    Show();
  }
}

// The host's call builds nothing (a hi-res analyser takes many milliseconds to make, which the
// audio thread would wait for on the instance lock); the editor's tick reshapes all three and the
// display paints from the new arrays.
TEST_F(VarduneDisplay, AHiResAnalyzerChangeReshapesTheAnalysersOnTheEditorsTick) {
  SetFromHost(kPreFilterSpectrum, 1);
  SetFromHost(kPostFilterSpectrum, 1);
  SetFromHost(kSidechainSpectrum, 1);
  for (int hiRes : {1, 0}) {
    SCOPED_TRACE(hiRes);
    const int before = hiRes ? 4096 : 16384, after = hiRes ? 16384 : 4096;
    SetFromHost(kHiResAnalyzer, hiRes);
    for (const CSpectrumAnalyser* a : {&plugin->preAnalyser, &plugin->sideChainAnalyser, &plugin->postAnalyser})
      EXPECT_EQ(a->bins, before);
    Show();
    for (const CSpectrumAnalyser* a : {&plugin->preAnalyser, &plugin->sideChainAnalyser, &plugin->postAnalyser})
      EXPECT_EQ(a->bins, after);
    EXPECT_EQ(display->sourceA.binLevels[1], plugin->preAnalyser.smoothed);
    EXPECT_EQ(display->sideChain.binLevels[1], plugin->sideChainAnalyser.smoothed);
    EXPECT_EQ(display->sourceB.binLevels[1], plugin->postAnalyser.smoothed);
  }
}

TEST_F(VarduneDisplay, PaintsLiveCurvesAndResetsMetersBesideTheAudioThread) {
  for (int b = 0; b < kBands; ++b) {
    SetFromHost(BandParam(b, kFreq), 100.0 * (b + 1) * (b + 1));
    SetFromHost(BandParam(b, kThreshold), -30);
    SetFromHost(BandParam(b, kActive), kDynamic);
  }
  SetFromHost(kShowPreFilterCurves, 1);
  SetFromHost(kPreFilterSpectrum, 1);
  SetFromHost(kPostFilterSpectrum, 1);
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  std::thread audio([&] {
    constexpr int kFrames = 256;
    std::vector<double> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
    double* in[2] = {left.data(), right.data()};
    double* out[2] = {outLeft.data(), outRight.data()};
    for (long n = 0; !stop.load();) {
      for (int i = 0; i < kFrames; ++i, ++n) {
        const double t = double(n) / 48000;
        left[size_t(i)] = right[size_t(i)] = (0.5 + 0.5 * std::sin(2 * std::numbers::pi * 5 * t)) *
                                             std::sin(2 * std::numbers::pi * (100 + 5000 * std::fmod(t, 1.0)) * t);
      }
      plugin->ProcessDoubleBlock(in, 2, out, 2, kFrames);
      blocks.fetch_add(1);
    }
  });
  Click(display->handleX[2], display->handleY[2]);
  for (int frame = 0; frame < 40 || blocks.load() < 100; ++frame) {
    Show();
    if (frame % 3 == 0) plugin->ApplyParameterChange(Vardune::kCommandResetSpectra);
    if (frame % 5 == 0) plugin->ApplyParameterChange(Vardune::kCommandBandMeters + 3 * (frame % kBands));
  }
  stop.store(true);
  audio.join();
  EXPECT_GT(blocks.load(), 0);
}

}  // namespace
