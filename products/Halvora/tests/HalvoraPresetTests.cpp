// The factory presets: the list, and what a selective and a full recall set.
#include <gtest/gtest.h>

#include "framework/core/testing/DefaultPresetTrial.h"
#include "framework/core/testing/ProductFixture.h"
#include "products/Halvora/tests/HalvoraRig.h"

using namespace halvora;

namespace {

TEST(HalvoraPresets, FiftyFactoryPresetsFollowTheCurrentOne) {
  HalvoraRig rig;
  Halvora& fx = *rig.fx;
  EXPECT_EQ(fx.FactoryPresetCount(), 50);
  ASSERT_GE(fx.NumPresets(), 51);
  EXPECT_STREQ(fx.PresetName(1), "EBU R128 LUFS +27");
  EXPECT_STREQ(fx.PresetName(23), "K-12 (dBFS)");
  EXPECT_STREQ(fx.PresetName(41), "Netflix 2017 LK");
  EXPECT_STREQ(fx.PresetName(50), "Dialog LK 10s");
}

TEST(HalvoraPresets, ASelectiveRecallSetsTheMeasurementAndKeepsTheView) {
  HalvoraRig rig;
  Halvora& fx = *rig.fx;
  rig.Set(kGuiScale, 4);
  rig.Play({{1, {-23}}});
  const int entries = fx.LiveHistory().Count();
  ASSERT_TRUE(fx.SelectPreset(42, true));  // "Netflix 2019 LKFS"
  EXPECT_EQ(fx.gatingMode, 3);
  EXPECT_EQ(fx.ilTargetLevel, -27.0);
  EXPECT_EQ(fx.lmUnitMode, 2);
  EXPECT_EQ(fx.meterLevel[4 + 0], -29.0);  // "LM Split3 Level"
  EXPECT_EQ(fx.Alert(kDialogMin).mode, 2);
  EXPECT_EQ(fx.colourValue[Halvora::ColourSlot(kFirstLMColour)], 0x80FFFF);
  EXPECT_EQ(fx.colourValue[Halvora::ColourSlot(kFirstReadoutColour + 1)], 0x30353A);
  EXPECT_EQ(fx.ParameterAt(kGuiScale)->value, 4.0);
  EXPECT_EQ(fx.ParameterAt(kLMOverLevel)->value, 0.0);  // not a preset parameter
  EXPECT_EQ(fx.LiveHistory().Count(), entries);          // the measurement goes on
}

TEST(HalvoraPresets, AFullRecallSetsTheTargetsThePresetsCarry) {
  HalvoraRig rig;
  ASSERT_TRUE(rig.fx->SelectPreset(25, false));  // "K-14 (dBFS)"
  EXPECT_EQ(rig.fx->ParameterAt(kPxRTargetLevel)->value, 14.0);
  EXPECT_EQ(rig.fx->ParameterAt(kSLTargetLevel)->value, -14.0);
  EXPECT_EQ(rig.fx->ParameterAt(kLMChannelCalcMode)->value, 2.0);
  EXPECT_EQ(rig.fx->lmScale, 3);
  EXPECT_EQ(rig.fx->weightingMode, 0);
  EXPECT_EQ(rig.fx->mlIntegrationTime, 600.0);
}

// A default preset with every value away from its default plays as those values set by a host.
using HalvoraDefaultPreset = ProductFixture<Halvora>;
TEST_F(HalvoraDefaultPreset, TheSavedDefaultPresetPlaysAsTheSameValuesSetByAHost) {
  product_signals::ExpectTheDefaultPresetPlaysAsAHostsValues<Halvora>({}, {}, 48000);
}

}  // namespace
