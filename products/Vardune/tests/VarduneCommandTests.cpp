// The editor's commands and the band handlers, as the editor's controls and the display send
// them: every change reaches the parameters (the host's record) and the band mirrors.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IDragButton.h"
#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Vardune/tests/VarduneTesting.h"

namespace {

using namespace vardune;

class VarduneCommands : public VarduneTest {
 public:
  void SetUp() override {
    VarduneTest::SetUp();
    plugin = Make();
    ASSERT_NE(plugin, nullptr);
    graphics = plugin->editor;
    // The editor binds a control to every parameter the commands set.
    for (int index = 0; index < kNumParams; ++index)
      graphics->AddControl(new IHiddenParameterControl(plugin.get(), index));
    for (int code = Vardune::kCommandAllFrequencies; code <= Vardune::kCommandAllRanges; ++code) {
      plugin->senders.groupButton[code - Vardune::kCommandAllFrequencies] = graphics->ControlCount();
      graphics->AddControl(new IDragButton(plugin.get(), 0, 0, code, ISkinImage{}));
    }
    for (int b = 0; b < kBands; ++b) {
      plugin->senders.thresholdSlider[b] = graphics->ControlCount();
      graphics->AddControl(new IBitmapControlSlider2(plugin.get(), 0, 0, ISkinImage{0, 119},
                                                     Vardune::kCommandBandMeters + 3 * b + 2, IArgbColour{}));
    }
    display = new IScope(plugin.get(), IBounds(0, 0, 600, 300), Vardune::kCommandDisplay, 10, 20000, 44100);
    graphics->AddControl(display);
    plugin->AttachDisplay(display);
    plugin->PushParametersToGui();
  }

  double Value(int index) const { return plugin->ParameterAt(index)->value; }
  double Band(int b, int setting) const { return Value(BandParam(b, setting)); }
  // A host's change, shown by the editor as the wrappers show it.
  void SetBand(int b, int setting, double plain) {
    const int index = BandParam(b, setting);
    Set(*plugin, index, plain);
    graphics->ReceiveParameterValue(index, plugin->ParameterAt(index)->GetNormalized(), true);
  }
  void Keys(bool shift, bool control, bool alt) { graphics->lastKeys = IMouseKeys(true, false, shift, control, alt); }

  // A group button dragged (movement in pixels, down positive) or wheeled by notches.
  void Group(int code, int movement, bool wheel) {
    auto* button = static_cast<IDragButton*>(graphics->GetControl(plugin->senders.groupButton[code - Vardune::kCommandAllFrequencies]));
    button->movement = movement;
    (wheel ? button->wheeling : button->dragging) = true;
    plugin->ApplyParameterChange(code);
    button->wheeling = button->dragging = false;
  }
  // A click command while the button is held.
  void Click(int code) {
    graphics->mouseDown = true;
    plugin->ApplyParameterChange(code);
    graphics->mouseDown = false;
  }
  // A display event on band b (-1: the background).
  void OnDisplay(int b, uint8_t IScope::*event) {
    display->hitBand = b;
    display->*event = 1;
    plugin->ApplyParameterChange(Vardune::kCommandDisplay);
    display->*event = 0;
  }
  void Menu(int b, int command, int argument = -1) {
    display->menuAction = command;
    display->menuValue = argument;
    Keys(false, false, false);
    OnDisplay(b, &IScope::rightButton);
  }

  VardunePtr plugin;
  IGraphics* graphics = nullptr;
  IScope* display = nullptr;
};

TEST_F(VarduneCommands, GroupCommandsMoveOnlyTheActiveBands) {
  SetBand(0, kActive, kOff);
  for (int b = 1; b < kBands; ++b) SetBand(b, kActive, kDynamic);
  const double off = Band(0, kFreq), second = Band(1, kFreq);
  // +100 steps with Ctrl: a factor 10^(100 x 0.01 x 2).
  Keys(false, true, false);
  Group(Vardune::kCommandAllFrequencies, 100, false);
  EXPECT_EQ(Band(0, kFreq), off);
  EXPECT_NEAR(Band(1, kFreq), second * 100, 0.01);
  EXPECT_NEAR(plugin->bands.frequency[1], second * 100, 0.01);

  struct Case {
    int code, setting, movement;
    bool wheel, shift;
    double from, expected;
  } cases[] = {
      {Vardune::kCommandAllGains, kMakeup, 10, false, false, 3, 1.5},          // 10 x 0.15 down
      {Vardune::kCommandAllGains, kMakeup, 2, true, true, 3, 3.2},             // 2 notches, fine
      {Vardune::kCommandAllThresholds, kThreshold, -20, false, false, -30, -27},
      {Vardune::kCommandAllRatios, kRatio, 10, false, false, 4, 3.5},
      {Vardune::kCommandAllRanges, kRange, 1, true, false, -12, -11},
      {Vardune::kCommandAllQs, kQ, 10, false, false, 1, 0.9},
      {Vardune::kCommandAllAttacks, kAttack, 100, false, false, 10, 5},        // halved
      {Vardune::kCommandAllReleases, kRelease, 2, true, false, 10, 20},        // doubled
      {Vardune::kCommandAllAttacks, kAttack, -100, false, false, 1, 2},        // up: doubled
      {Vardune::kCommandAllReleases, kRelease, -1, true, false, 10, 7.07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.movement);
    for (int b = 0; b < kBands; ++b) SetBand(b, c.setting, c.from);
    Keys(c.shift, false, false);
    Group(c.code, c.movement, c.wheel);
    EXPECT_NEAR(Band(0, c.setting), RoundToDecimals(c.from, 1), 0.051);  // off: untouched
    for (int b = 1; b < kBands; ++b) EXPECT_NEAR(Band(b, c.setting), c.expected, 0.051) << b;
  }
}

TEST_F(VarduneCommands, ClickCommandsActWhileHeld) {
  for (int b = 0; b < kBands; ++b) SetBand(b, kActive, b == 2 ? kOff : kStatic);
  SetBand(0, kFreq, 50);
  SetBand(1, kFreq, 1000);
  SetBand(3, kFreq, 10000);
  Keys(false, false, false);
  plugin->ApplyParameterChange(Vardune::kCommandAttacksFromFrequencies);  // not held: nothing
  EXPECT_EQ(Band(0, kAttack), 35);
  Click(Vardune::kCommandAttacksFromFrequencies);
  Click(Vardune::kCommandReleasesFromFrequencies);
  EXPECT_NEAR(Band(0, kAttack), 35, 0.05);
  EXPECT_NEAR(Band(0, kRelease), 80, 0.05);
  EXPECT_NEAR(Band(1, kAttack), 4.7, 0.05);
  EXPECT_NEAR(Band(1, kRelease), 9.9, 0.05);
  EXPECT_NEAR(Band(3, kAttack), 1, 0.05);
  EXPECT_NEAR(Band(3, kRelease), 2, 0.05);
  EXPECT_EQ(Band(2, kAttack), 10);  // off

  // Alt on "Set threshold ... max. level": 0 dB.
  for (int b = 0; b < kBands; ++b) SetBand(b, kThreshold, -40);
  Keys(false, false, true);
  Click(Vardune::kCommandThresholdsFromMaxima);
  EXPECT_EQ(Band(0, kThreshold), 0);
  EXPECT_EQ(Band(2, kThreshold), -40);

  // Static and dynamic swap on the active bands; with Shift, on ones off and off ones dynamic.
  Keys(false, false, false);
  Click(Vardune::kCommandToggleAllStaticDynamic);
  EXPECT_EQ(Band(0, kActive), kDynamic);
  EXPECT_EQ(Band(2, kActive), kOff);
  EXPECT_EQ(plugin->bands.active[0], kDynamic);
  Keys(true, false, false);
  Click(Vardune::kCommandToggleAllStaticDynamic);
  EXPECT_EQ(Band(0, kActive), kOff);
  EXPECT_EQ(Band(2, kActive), kDynamic);

  // A band's read-out asks the audio thread for a meter reset of that band alone.
  plugin->meterResetRequests.store(0);
  Click(Vardune::kCommandBandMeters + 3 * 4 + 1);
  EXPECT_EQ(plugin->meterResetRequests.load(), 1u << 4);
}

TEST_F(VarduneCommands, ABandsInputSliderSetsItsThresholdAndMakesItDynamic) {
  SetBand(3, kActive, kStatic);
  auto* slider = static_cast<IBitmapControlSlider2*>(graphics->GetControl(plugin->senders.thresholdSlider[3]));
  slider->dragPosition = 0.5;
  slider->dragging = 1;
  plugin->ApplyParameterChange(Vardune::kCommandBandMeters + 3 * 3 + 2);
  slider->dragging = 0;
  EXPECT_NEAR(Band(3, kThreshold), -30, 0.05);
  EXPECT_EQ(plugin->bands.threshold[3], -30);
  EXPECT_EQ(Band(3, kActive), kDynamic);
  EXPECT_EQ(plugin->bands.active[3], kDynamic);
}

TEST_F(VarduneCommands, BandMenuAndDoubleClick) {
  // "Dynamic" leaves an off band off, and swaps static and dynamic.
  SetBand(1, kActive, kOff);
  Menu(1, Vardune::kMenuDynamic);
  EXPECT_EQ(Band(1, kActive), kOff);
  SetBand(1, kActive, kStatic);
  Menu(1, Vardune::kMenuDynamic);
  EXPECT_EQ(Band(1, kActive), kDynamic);
  // Off and on again by the title entry: dynamic again; a double click does the same.
  Menu(1, Vardune::kMenuToggleActive);
  EXPECT_EQ(Band(1, kActive), kOff);
  EXPECT_EQ(plugin->bands.active[1], kOff);
  Menu(1, Vardune::kMenuToggleActive);
  EXPECT_EQ(Band(1, kActive), kDynamic);
  Keys(false, false, false);
  OnDisplay(1, &IScope::doubleClick);
  OnDisplay(1, &IScope::doubleClick);
  EXPECT_EQ(Band(1, kActive), kDynamic);

  // "Invert Gain" twice restores the makeup.
  SetBand(2, kMakeup, 4.25);
  Menu(2, Vardune::kMenuInvertGain);
  EXPECT_EQ(Band(2, kMakeup), -4.25);
  EXPECT_EQ(plugin->bands.makeup[2], -4.25);
  Menu(2, Vardune::kMenuInvertGain);
  EXPECT_EQ(Band(2, kMakeup), 4.25);

  // "Move Out" then the title entry: a static band at its defaults at 20000 Hz.
  SetBand(4, kActive, kDynamic);
  SetBand(4, kThreshold, -33);
  SetBand(4, kType, DynamicBand::kHighShelf);
  Menu(4, Vardune::kMenuMoveOut);
  EXPECT_EQ(Band(4, kActive), kOff);
  Menu(4, Vardune::kMenuToggleActive);
  EXPECT_EQ(Band(4, kActive), kStatic);
  EXPECT_EQ(Band(4, kFreq), 20000);
  EXPECT_EQ(plugin->bands.frequency[4], 20000);
  for (int setting : {kType, kThreshold, kRatio, kAttack, kRelease, kRange, kMakeup, kQ})
    EXPECT_EQ(Band(4, setting), plugin->ParameterAt(BandParam(4, setting))->defaultValue) << setting;
  EXPECT_EQ(plugin->bands.type[4], int(plugin->ParameterAt(BandParam(4, kType))->defaultValue));
}

TEST_F(VarduneCommands, DragsAndWheelsOnABand) {
  SetBand(0, kActive, kStatic);
  SetBand(0, kThreshold, -20);
  display->dbPerPixel = 0.1;
  display->dragDy = 50;  // down
  Keys(false, false, true);
  OnDisplay(0, &IScope::dragging);
  EXPECT_NEAR(Band(0, kThreshold), -25, 0.05);
  EXPECT_EQ(Band(0, kActive), kDynamic);  // a threshold drag makes the band dynamic
  EXPECT_EQ(plugin->bands.active[0], kDynamic);
  Keys(false, true, true);
  OnDisplay(0, &IScope::dragging);
  EXPECT_NEAR(Band(0, kRange), -14, 0.05);

  // Type steps stop at both ends.
  Keys(true, true, false);
  for (int step : {1, 1, 1, 1}) {
    display->step = step;
    OnDisplay(0, &IScope::wheel);
  }
  EXPECT_EQ(Band(0, kType), DynamicBand::kHighShelf);
  EXPECT_EQ(plugin->bands.type[0], DynamicBand::kHighShelf);
  for (int step : {-1, -1, -1, -1}) {
    display->step = step;
    OnDisplay(0, &IScope::wheel);
  }
  EXPECT_EQ(Band(0, kType), DynamicBand::kLowShelf);

  // Listening follows the pointer, never above 22000 Hz or 30 dB; the release ends it.
  display->mouseFrequency = 30000;
  display->mouseDb = 45;
  Keys(false, true, false);
  OnDisplay(-1, &IScope::leftButton);
  EXPECT_TRUE(plugin->listenOn);
  EXPECT_EQ(plugin->listenFrequency, 22000);
  EXPECT_EQ(plugin->listenGainDb, 30);
  OnDisplay(-1, &IScope::release);
  EXPECT_FALSE(plugin->listenOn);
}

TEST(VarduneBandTimes, AutomaticAttackAndReleaseByFrequency) {
  struct Case {
    double frequency, attack, release;
  } cases[] = {{50, 35, 80}, {10000, 1, 2}, {20000, 1, 2}, {1000, 4.69, 9.94}, {10, 103, 245}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Vardune::AutoAttackForFrequency(c.frequency), c.attack, c.attack * 0.005) << c.frequency;
    EXPECT_NEAR(Vardune::AutoReleaseForFrequency(c.frequency), c.release, c.release * 0.005) << c.frequency;
  }
}

}  // namespace
