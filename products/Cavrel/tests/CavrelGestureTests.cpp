// The user's own presses, in a headless editor with the two kinds of control that make them: the
// "Reset" areas, which report the index as their command, and the "Gain Match" push button;
// and a value drag of one pre-gain, which the linked other follows. Automation, state and preset
// loads of the same parameters change nothing.
#include <cmath>
#include <memory>
#include <vector>

#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IInvisibleSwitchControl.h"
#include "framework/graphics/controls/ISwitchControl_Push.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Cavrel/tests/CavrelTesting.h"

namespace {

using namespace cavrel;
using product_signals::RunBlocks;

class CavrelPresses : public ProductEditorTest<CavrelTest> {
 public:
  CavrelPresses() : ProductEditorTest({100, 50, 1200, 500}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    // The editor builds its own controls as it opens: these go over them, on top.
    Open();
    if (HasFatalFailure()) return;
    // Two frames of 20 x 20 pixels for the push button.
    pushBitmap = platform::RasterMemBitmap::Create(20, 40);
    ISkinImage push;
    push.bitmap = pushBitmap.get();
    push.width = 20;
    push.height = 40;
    push.frames = 2;
    resetArea = graphics->AddControl(new IInvisibleClickControl(plugin.get(), IBounds(0, 0, 40, 40), kReset));
    matchButton = graphics->AddControl(new ISwitchControl_Push(plugin.get(), 50, 0, kGainMatch, push));
    gainSwitch = graphics->AddControl(new IInvisibleSwitchControl(plugin.get(), IBounds(80, 0, 120, 40), kPreGainLeft));
  }
  void TearDown() override {
    ProductEditorTest::TearDown();
    pushBitmap.reset();
  }
  // Constant levels on the left and right long enough for every mode's needle to settle.
  void Play(double left, double right) {
    RunBlocks(*plugin, {std::vector<double>(48000, left), std::vector<double>(48000, right)}, 2, 512);
  }
  double Gain(int index) const { return plugin->ParameterAt(index)->value; }
  void SetGains(double left, double right) {
    SetFromHost(kPreGainLeft, left);
    SetFromHost(kPreGainRight, right);
  }

  std::unique_ptr<platform::RasterMemBitmap> pushBitmap;
  int resetArea = -1, matchButton = -1, gainSwitch = -1;
};

double Amplitude(double db) { return std::pow(10.0, db / 20); }

// With two needles both gains move by the louder maximum: -2 dB and +1 dB with maxima of +3 dB
// and +1 dB over the reference give -5 dB and -2 dB, the louder needle's maximum on the mark and
// the gains as far apart as before. One needle: its gain by its own maximum.
TEST_F(CavrelPresses, GainMatchPutsTheLouderMaximumOnTheReferenceAndKeepsTheGainsApart) {
  SetFromHost(kMeterMode, kPeak);
  SetFromHost(kRefLevelPeak, -10);
  SetGains(-2, 1);
  // Peaks of -10 + 3 and -10 + 1 dBFS after the gains.
  Play(Amplitude(-7 + 2), Amplitude(-9 - 1));
  ClickOn(matchButton);
  EXPECT_NEAR(Gain(kPreGainLeft), -5.0, 1e-9);
  EXPECT_NEAR(Gain(kPreGainRight), -2.0, 1e-9);
  EXPECT_EQ(Value(kGainMatch), 0.0);  // the button let go
  // The host heard each gain as an edit, and the needles start again.
  EXPECT_EQ(EditCalls(kPreGainLeft),
            (std::vector{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit}));
  EXPECT_EQ(plugin->needles[0].maximumReadout, 0.0);
  // Played again, the louder needle reads the reference exactly.
  Play(Amplitude(-7 + 2), Amplitude(-9 - 1));
  EXPECT_NEAR(20 * std::log10(plugin->needles[0].maximumReadout), -10.0, 1e-6);

  SetFromHost(kGUILayout, kOneNeedle);
  SetGains(0, 6);
  Play(Amplitude(4.3), 1.0);
  ClickOn(matchButton);
  EXPECT_NEAR(Gain(kPreGainLeft), -14.3, 1e-9);
  EXPECT_EQ(Gain(kPreGainRight), 6.0);
}

// Nothing measured since a reset: no gain moves (the needle's "minus infinity" would have sent
// them to +24 dB). Where the step would take a gain out of its range, both move as far as the
// range lets them, still the same distance apart.
TEST_F(CavrelPresses, GainMatchWithNothingMeasuredChangesNothingAndStaysInRange) {
  SetGains(-2, 1);
  ClickOn(matchButton);
  EXPECT_EQ(Gain(kPreGainLeft), -2.0);
  EXPECT_EQ(Gain(kPreGainRight), 1.0);
  EXPECT_TRUE(EditCalls(kPreGainLeft).empty());

  SetFromHost(kMeterMode, kPeak);
  SetGains(20, -10);
  Play(Amplitude(-20 - 20), Amplitude(-20 + 10));  // -20 dB after each gain: a step of +20 dB
  ClickOn(matchButton);
  EXPECT_NEAR(Gain(kPreGainLeft), 24.0, 1e-9);
  EXPECT_NEAR(Gain(kPreGainRight), -6.0, 1e-9);
}

// "Reset" and "Gain Match" from automation, a chunk or a preset do nothing; the "Reset" area's
// press resets the needles, the held peaks and the maxima.
TEST_F(CavrelPresses, ResetAndGainMatchActOnlyOnTheUsersPress) {
  SetFromHost(kMeterMode, kPeak);
  SetGains(-2, 1);
  Play(0.5, 0.25);
  const double maximum = plugin->needles[0].maximumReadout;
  ASSERT_GT(maximum, 0.1);
  SetFromHost(kReset, 1);
  SetFromHost(kGainMatch, 1);
  SetFromHost(kGainMatch, 0);
  plugin->ApplyAllParameterChanges();
  EXPECT_EQ(plugin->needles[0].maximumReadout, maximum);
  EXPECT_EQ(Gain(kPreGainLeft), -2.0);
  EXPECT_EQ(Gain(kPreGainRight), 1.0);
  // An automated "Reset" while the user holds the mouse on another control is not the press.
  Press(100, 20);
  SetFromHost(kReset, 0);
  Release(100, 20);
  EXPECT_EQ(plugin->needles[0].maximumReadout, maximum);

  ClickOn(resetArea);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(plugin->needles[k].maximumReadout, 0.0) << k;
    EXPECT_EQ(plugin->needles[k].envelopeReadout, 0.0) << k;
    EXPECT_EQ(plugin->peakHold[k].envelope, 0.0) << k;
  }
  // The editor is handed the reset at once, audio running or not.
  EXPECT_EQ(CavrelTest::Readings(*plugin).maximum[0], 0.0);
}

// Linked, the user's change of one gain moves the other by as much, or is set back where the
// other would leave its range; unlinked, with one needle, or from the host, the other stays.
TEST_F(CavrelPresses, TheLinkedGainFollowsTheUsersEditOfTheOther) {
  struct Case {
    int link, layout;
    double left, right;
    bool fromHost;
    double leftAfter, rightAfter;
  };
  const Case cases[] = {
      {1, kTwoNeedles, -12, -20, false, 24, 16},  {1, kTwoNeedles, -12, 0, false, -12, 0},
      {0, kTwoNeedles, -12, -20, false, 24, -20}, {1, kOneNeedle, -12, -20, false, 24, -20},
      {1, kTwoNeedles, -12, -20, true, 24, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.link << " " << c.layout << " " << c.right << " " << c.fromHost);
    SetFromHost(kGainLink, c.link);
    SetFromHost(kGUILayout, c.layout);
    SetGains(c.left, c.right);
    // The switch turns the gain's value to the top of its range (+24 dB).
    if (c.fromHost)
      SetFromHost(kPreGainLeft, 24);
    else
      ClickOn(gainSwitch);
    EXPECT_NEAR(Gain(kPreGainLeft), c.leftAfter, 1e-9);
    EXPECT_NEAR(Gain(kPreGainRight), c.rightAfter, 1e-9);
    EXPECT_EQ(plugin->mirror.preGain[0], Gain(kPreGainLeft));
    EXPECT_EQ(plugin->mirror.preGain[1], Gain(kPreGainRight));
  }
}

}  // namespace
