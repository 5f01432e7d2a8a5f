// Brivant's editor at work: the routing column's selectors and buttons, the faders' linked drag,
// the pages, overlays, meters and reference knob the parameters select, the meter section from
// the audio thread's read-outs, and the editor opened and closed, and repainted, while audio
// runs and a host automates what it shows.
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "framework/graphics/controls/ITextControlExt.h"
#include "products/Brivant/tests/BrivantEditorFixture.h"

namespace {

using namespace brivant;
using namespace product_signals;

class BrivantEditor : public BrivantEditorTest {
 public:
  int OnOffButton(int slot) const { return plugin->routingOnOffButtons.At(slot); }
  int SoloButton(int slot) const { return plugin->routingSoloButtons.At(slot); }
  int RoutingMenu(int slot) const { return BoundTo(kRoutingPos0 + slot); }
  bool Shown(int index) const { return !Control(index)->hidden; }
  bool GroupShown(int group) const {
    for (int index : plugin->pageGroups[group])
      if (!Shown(index)) return false;
    return true;
  }
  int ShownGroups() const {
    int count = 0;
    for (int g = 0; g < kPageGroups; ++g) count += Shown(plugin->pageGroups[g].At(0));
    return count;
  }
  const char* Text(int index) const {
    const char* text = static_cast<ITextControlExt*>(Control(index))->text.Get();
    return text ? text : "";
  }
  const int* Vu(int side) const { return plugin->vuMeterControls[side]; }
  // The audio thread's next read-outs, as the editor's tick shows them.
  void PublishAndShow() {
    plugin->PublishMeterReadings();
    Ticks(2);
  }
};

// A right click on a slot's selector opens the modules: picking Comp1 for the third slot swaps
// it with the slot that held Comp1. The wheel steps to the next module, swapping again.
TEST_F(BrivantEditor, RoutingSelectorsSwapModules) {
  const int menu = RoutingMenu(2);
  ASSERT_GE(menu, 0);
  platform::Headless()->AnswerMenu("Comp1");
  ClickShown(menu, platform::MouseButton::Right);
  EXPECT_EQ(Value(kRoutingPos0 + 2), kComp1);
  EXPECT_EQ(Value(kRoutingPos0 + 8), kGate2);
  EXPECT_EQ(plugin->routing[2], kComp1);
  EXPECT_DOUBLE_EQ(Control(menu)->value, int{kComp1} / 12.0);
  EXPECT_DOUBLE_EQ(Control(RoutingMenu(8))->value, int{kGate2} / 12.0);
  EXPECT_EQ(Value(kModuleDisplayMode), 4);  // the chosen module's page

  const IBounds& b = Control(menu)->drawBounds;
  platform::InjectWheel(*window, b.left + 4, b.top + 4, -120);
  Ticks(2);
  EXPECT_EQ(Value(kRoutingPos0 + 2), kComp2);
  EXPECT_EQ(Value(kRoutingPos0 + 9), kComp1);
  EXPECT_EQ(Value(kModuleDisplayMode), 5);
  EXPECT_EQ(platform::Headless()->MenusShown().size(), 1u);  // the wheel opens none

  // A left click shows the module's page and opens no menu.
  ClickShown(RoutingMenu(5));
  EXPECT_EQ(Value(kEqDisplayMode), 1);
  EXPECT_EQ(platform::Headless()->MenusShown().size(), 1u);
}

// A drag on a linked fader moves its partner by as much and stops where the partner reaches the
// end of its range.
TEST_F(BrivantEditor, LinkedFaderDragStopsAtThePartnersRange) {
  HostSets(kOutVolumeL, 0);
  HostSets(kOutVolumeR, 6);
  HostSets(kLinkOutVolume, 1);
  const int fader = BoundTo(kOutVolumeL);
  const IControl* c = Control(fader);
  const double top = plugin->ParameterAt(kOutVolumeR)->NormalizedToPlain(1.0);
  const int x = 640, y = c->drawBounds.top + int(288 * (1 - c->value)) + 39;
  Hover(x, y);
  Press(x, y);
  for (int step = 1; step <= 40; ++step) Hover(x, y - 8 * step);
  Release(x, y - 320);
  Ticks(2);
  EXPECT_NEAR(Value(kOutVolumeR) - Value(kOutVolumeL), 6, 1e-9);
  EXPECT_LE(Value(kOutVolumeR), top);
  EXPECT_GT(Value(kOutVolumeR), top - 3.0);  // about as far as the partner could follow
  // A press on the track away from the handle moves nothing.
  const double before = Value(kOutVolumeL);
  Click(x, c->drawBounds.bottom - 20);
  EXPECT_EQ(Value(kOutVolumeL), before);
}

// The routing column's solo buttons: one solo clears the others, with Shift they stay; the
// buttons show the modules' solos.
TEST_F(BrivantEditor, RoutingSolosAndShift) {
  ClickShown(SoloButton(kGate1));
  ClickShown(SoloButton(kComp1));
  EXPECT_EQ(Value(kComp0_Solo), 1);
  EXPECT_EQ(Value(kGate0_Solo), 0);
  ClickShown(SoloButton(kGate1), platform::MouseButton::Left, true);
  EXPECT_EQ(Value(kGate0_Solo), 1);
  EXPECT_EQ(Value(kComp0_Solo), 1);
  EXPECT_EQ(Control(SoloButton(kGate1))->value, 1);
  EXPECT_EQ(Control(SoloButton(kComp1))->value, 1);
  EXPECT_EQ(Control(SoloButton(kEq1))->value, 0);
}

// An on/off button: a right click shows the module's page without switching it; a left click
// switches it and shows its page; switching a soloed module off clears its solo.
TEST_F(BrivantEditor, OnOffButtonsShowPagesAndSwitch) {
  const double was = Value(kDees0_offon);
  ClickShown(OnOffButton(kDeesser1), platform::MouseButton::Right);
  EXPECT_EQ(Value(kDees0_offon), was);
  EXPECT_EQ(Value(kModuleDisplayMode), 2);
  EXPECT_TRUE(Shown(plugin->pageGroups[kDeesser1Group].At(0)));
  EXPECT_EQ(Control(OnOffButton(kDeesser1))->value, was);

  ClickShown(OnOffButton(kComp2));
  EXPECT_EQ(Value(kComp1_offon), 1 - was);
  EXPECT_EQ(Value(kModuleDisplayMode), 5);
  EXPECT_TRUE(Shown(plugin->pageGroups[kComp2Group].At(0)));
  EXPECT_FALSE(Shown(plugin->pageGroups[kDeesser1Group].At(0)));
  EXPECT_EQ(Control(OnOffButton(kComp2))->value, 1 - was);

  ClickShown(SoloButton(kComp2));
  EXPECT_EQ(Value(kComp1_Solo), 1);
  EXPECT_EQ(Value(kComp1_offon), 1);
  ClickShown(OnOffButton(kComp2));
  EXPECT_EQ(Value(kComp1_offon), 0);
  EXPECT_EQ(Value(kComp1_Solo), 0);
  EXPECT_EQ(Control(SoloButton(kComp2))->value, 0);
}

// The input meter's slot is always on and ignores clicks; the noise stage's switches "Analog"
// and shows no page; Sat's switches the saturation and shows its page. None of the three solos.
TEST_F(BrivantEditor, SlotsWithoutSolo) {
  HostSets(kModuleDisplayMode, 0);
  const struct {
    int module, onSwitch, page;  // page -1: unchanged
  } cases[] = {{kInputMeter, -1, -1}, {kNoise, kAnalog_offon, -1}, {kSat, kSat_offon, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    const double before = c.onSwitch >= 0 ? Value(c.onSwitch) : 0;
    ClickShown(OnOffButton(c.module));
    if (c.onSwitch >= 0) {
      EXPECT_EQ(Value(c.onSwitch), 1 - before);
      EXPECT_EQ(Control(OnOffButton(c.module))->value, 1 - before);
    } else {
      EXPECT_EQ(Control(OnOffButton(c.module))->value, 1);
    }
    EXPECT_EQ(Value(kModuleDisplayMode), c.page >= 0 ? c.page : 0);
    EXPECT_TRUE(Control(SoloButton(c.module))->greyed);
  }
  EXPECT_TRUE(GroupShown(kSatGroup));
}

// EQ2 moved to another slot takes its buttons' states along.
TEST_F(BrivantEditor, ButtonsFollowTheirModuleToItsSlot) {
  HostSets(kAllEQ1_offon, 1);
  HostSets(kFilter0_Solo + kEqStride, 1);
  EXPECT_EQ(Control(OnOffButton(kEq2))->value, 1);
  HostSets(kRoutingPos0 + 0, kEq2);  // a host's duplicate: EQ2 and the input meter swap
  EXPECT_EQ(Value(kRoutingPos0 + int{kEq2}), kInputMeter);
  EXPECT_EQ(Control(OnOffButton(0))->value, 1);
  EXPECT_EQ(Control(SoloButton(0))->value, 1);
  EXPECT_FALSE(Control(SoloButton(0))->greyed);
  EXPECT_TRUE(Control(SoloButton(kEq2))->greyed);  // the input meter's now
}

// What the parameters show: one page per area, the de-esser's overlay and meter by its ratio,
// the meters' faces, the theme's background, one reference knob, the meter-mode hotspots.
TEST_F(BrivantEditor, ThePagesOverlaysMetersAndBackgroundThatShow) {
  for (int page = 0; page < 9; ++page) {
    HostSets(kModuleDisplayMode, page);
    EXPECT_EQ(ShownGroups(), 2) << page;
  }
  HostSets(kEqDisplayMode, 1);
  EXPECT_TRUE(GroupShown(kEq2Group));
  EXPECT_FALSE(Shown(plugin->pageGroups[kEq1Group].At(0)));

  const int* overlay = plugin->deesserOverlayIndex;
  HostSets(kModuleDisplayMode, 3);
  const struct {
    double ratio;
    bool expander;
  } ratios[] = {{0.5, true}, {1.0, false}, {4.0, false}};
  for (const auto& r : ratios) {
    HostSets(kDees1_Ratio, r.ratio);
    SCOPED_TRACE(r.ratio);
    EXPECT_EQ(Shown(overlay[2]), !r.expander);
    EXPECT_EQ(Shown(overlay[3]), r.expander);
    EXPECT_EQ(Shown(plugin->grMeterIndex[kDynDeesser2]), !r.expander);
    EXPECT_EQ(Shown(plugin->grMeter2Index[1]), r.expander);
    EXPECT_FALSE(Shown(overlay[0]));
  }

  const int hotspot[2] = {BoundTo(kMeterMode), BoundTo(kMeterMode, 1)};
  const struct {
    double bypass, display;
    bool faces, hotspots;
  } meters[] = {{0, 0, true, true}, {1, 0, false, false}, {0, 1, true, false}, {0, 2, true, true}};
  for (const auto& m : meters) {
    HostSets(kBypass, m.bypass);
    HostSets(kMeterDisplayMode, m.display);
    SCOPED_TRACE(std::to_string(m.bypass) + " " + std::to_string(m.display));
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(Shown(Vu(side)[kVuPartBase]), m.faces);
      EXPECT_EQ(Shown(Vu(side)[kVuPartOff]), !m.faces);
      EXPECT_EQ(Shown(hotspot[side]), m.hotspots);
    }
  }

  for (int theme : {3, 1, 0}) {
    HostSets(kTheme, theme);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(Shown(plugin->themeBackgroundIndex[t]), t == theme);
  }

  const int references[5] = {kPeakReference, kRmsReference, kEbuMlReference, kEbuSlReference, kVuReference};
  for (int mode : {0, 4, 1}) {
    HostSets(kMeterMode, mode);
    for (int m = 0; m < 5; ++m) EXPECT_EQ(Shown(BoundTo(references[m])), m == mode) << mode;
  }
}

// The meter section from the read-outs: a level at the reference puts the needle at 0 dB on the
// scale with the lamp off, 0.02 dB above lights it; silence reads "-INF"; the Gr display without
// reduction rests at 0 dB reading "0.0"; a gate 72 dB down shows its meter's last frame; bypass
// rests the meters, blanks the labels and keeps the clip LED.
TEST_F(BrivantEditor, MeterSectionShowsTheReadOuts) {
  HostSets(kMeterMode, 0);
  HostSets(kPeakReference, -12);
  const std::vector<double> silence(4800, 0.0);
  RunBlocks(*plugin, {silence, silence}, 2, 512);
  Ticks(2);
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(Control(Vu(side)[kVuPartNeedle])->value, 0);
    EXPECT_STREQ(Text(Vu(side)[kVuPartLeftText]), "-INF");
    EXPECT_STREQ(Text(Vu(side)[kVuPartRightText]), "-INF");
    EXPECT_STREQ(Text(Vu(side)[kVuPartReferenceText]), "-12");
    EXPECT_STREQ(Text(Vu(side)[kVuPartModeText]), "PEAK");
  }

  plugin->mainMeter[0].meter.envelopeReadout = std::pow(10.0, -12 / 20.0);
  plugin->mainMeter[1].meter.envelopeReadout = std::pow(10.0, (-12 + 0.02) / 20.0);
  PublishAndShow();
  EXPECT_NEAR(Control(Vu(0)[kVuPartNeedle])->value, 0.745, 1e-9);
  EXPECT_EQ(Control(Vu(0)[kVuPartLamp])->value, 0);
  EXPECT_EQ(Control(Vu(1)[kVuPartLamp])->value, 1);

  HostSets(kMeterDisplayMode, 1);
  RunBlocks(*plugin, {silence, silence}, 2, 512);
  Ticks(2);
  for (int side = 0; side < 2; ++side) {
    EXPECT_NEAR(Control(Vu(side)[kVuPartNeedle])->value, 0.745, 1e-9);
    EXPECT_STREQ(Text(Vu(side)[kVuPartLeftText]), "0.0");
    EXPECT_STREQ(Text(Vu(side)[kVuPartReferenceText]), " ");
    EXPECT_STREQ(Text(Vu(side)[kVuPartModeText]), "GR");
  }
  plugin->gainDetector[kModuleDetectors + int{kDynGate1}].envelope = 1 - std::pow(10.0, -72 / 20.0);
  plugin->gainDetector[kClipDetector].envelope = 0.5;
  PublishAndShow();
  EXPECT_EQ(Control(plugin->grMeterIndex[kDynGate1])->value, 1);
  EXPECT_EQ(Control(plugin->clipLedIndex)->value, 1);

  HostSets(kBypass, 1);
  RunBlocks(*plugin, {silence, silence}, 2, 512);
  Ticks(2);
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(Control(Vu(side)[kVuPartNeedle])->value, 0);
    EXPECT_EQ(Control(Vu(side)[kVuPartNeedle1])->value, 0);
    EXPECT_STREQ(Text(Vu(side)[kVuPartLeftText]), "-INF");
    EXPECT_STREQ(Text(Vu(side)[kVuPartModeText]), "    ");
    EXPECT_STREQ(Text(Vu(side)[kVuPartReferenceText]), "    ");
  }
  EXPECT_EQ(Control(plugin->grMeterIndex[kDynGate1])->value, 0);
  EXPECT_EQ(Control(plugin->clipLedIndex)->value, 1);  // as it was
}

// A click on a meter's face resets the meters; one on its mode label opens the meter modes.
TEST_F(BrivantEditor, MeterFaceAndModeLabel) {
  HostSets(kMeterMode, 0);
  plugin->mainMeter[0].meter.maximumReadout = 0.5;
  Click(300, 70);
  EXPECT_EQ(plugin->mainMeter[0].meter.maximumReadout, 0);
  platform::Headless()->AnswerMenu("VU");
  Click(290 + 99, 53 + 80);
  Ticks(2);
  EXPECT_EQ(Value(kMeterMode), 4);
  EXPECT_TRUE(Shown(BoundTo(kVuReference)));
}

// Twenty openings and closings of the editor while audio runs.
TEST_F(BrivantEditor, OpensAndClosesWhileAudioRuns) {
  plugin->SetActive(true);
  RepeatWhileAudioRuns([&] {
    Close();
    ASSERT_NO_FATAL_FAILURE(Open());
    Ticks(3);
    Drag(540, 500, 0, 4);
  });
}

// A host thread automates what the editor shows while the editor ticks and paints: the editor
// thread alone changes the controls (clean under ThreadSanitizer).
TEST_F(BrivantEditor, HostAutomationOfTheDisplayWhileTheEditorPaints) {
  std::atomic<bool> running{true};
  std::thread automation([&] {
    const int params[] = {kModuleDisplayMode, kTheme, kBypass, kMeterMode, kDees0_Ratio, kEqDisplayMode,
                          kMeterDisplayMode, kRoutingPos0 + 3, kComp0_offon};
    for (int n = 0; running; ++n) {
      const int p = params[n % 9];
      plugin->SetParameterFromHost(p, (n % 7) / 6.0);
    }
  });
  for (int frame = 0; frame < 30; ++frame) {
    Ticks(2);
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
  }
  running = false;
  automation.join();
  Ticks(2);
  EXPECT_EQ(ShownGroups(), Value(kModuleDisplayMode) < 9 ? 2 : 1);
}

// A host's automation of the solos and switches while the editor holds Shift leaves them as it
// does without: the editor's keys belong to its own gestures.
TEST_F(BrivantEditor, HostAutomationIgnoresTheEditorsShift) {
  const int solos[] = {kGate0_Solo, kComp0_Solo, kFilter0_Solo, kFilter0_Solo + kEqStride};
  const int watched[] = {kGate0_Solo, kComp0_Solo, kFilter0_Solo, kFilter0_Solo + kEqStride, kComp0_offon,
                         kGate0_offon, kAllEQ0_offon};
  auto automate = [&](bool shift) {
    for (int solo : solos) HostSets(solo, 0);
    HostSets(kComp0_offon, 1);
    platform::InjectKey(platform::kKeyShift, shift);
    Hover(20, 20);  // the editor takes the keys with the pointer
    EXPECT_EQ(graphics->lastKeys.S != 0, shift);
    for (int solo : solos) plugin->SetParameterFromHost(solo, 1);
    plugin->SetParameterFromHost(kComp0_offon, 0);
    platform::InjectKey(platform::kKeyShift, false);
    std::vector<double> values;
    for (int index : watched) values.push_back(Value(index));
    return values;
  };
  const std::vector<double> without = automate(false);
  EXPECT_EQ(automate(true), without);
  EXPECT_EQ(without[0] + without[1], 2);  // a host's solos clear none of the others
}

// A host thread automates the solos and switches while the editor's thread clicks them with
// Shift and either button: the editor's keys are read on its own thread only (clean under
// ThreadSanitizer), and the buttons then show what the host left.
TEST_F(BrivantEditor, HostAutomatesSolosWhileTheEditorClicksWithModifiers) {
  ASSERT_GE(BoundTo(kComp0_Solo), 0);
  std::atomic<bool> running{true};
  std::thread automation([&] {
    const int params[] = {kGate0_Solo, kComp0_offon, kComp0_Solo, kFilter0_Solo, kGate0_offon, kToggleTooltips};
    for (int n = 0; running; ++n) plugin->SetParameterFromHost(params[n % 6], (n / 6) % 2);
  });
  for (int round = 0; round < 8; ++round) {
    const bool shift = round % 2 == 0;
    ClickShown(SoloButton(kGate1), platform::MouseButton::Left, shift);
    ClickShown(OnOffButton(kComp1), round % 4 < 2 ? platform::MouseButton::Right : platform::MouseButton::Left, shift);
    ClickShown(SoloButton(kComp1), platform::MouseButton::Left, !shift);
    ClickShown(BoundTo(kComp0_Solo), platform::MouseButton::Left, shift);
  }
  running = false;
  automation.join();
  plugin->SetParameterFromHost(kToggleTooltips, 1);
  Ticks(2);
  EXPECT_TRUE(graphics->tooltips);
  for (int module : {kGate1, kComp1})
    EXPECT_EQ(Control(SoloButton(module))->value, Value(module == kGate1 ? kGate0_Solo : kComp0_Solo));
}

}  // namespace
