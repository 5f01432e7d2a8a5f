#include <string>

#include "framework/core/testing/DefaultPresetTrial.h"
#include "products/Drevik/tests/DrevikTesting.h"

namespace {

using namespace drevik;

class DrevikPresets : public DrevikTest {};

TEST_F(DrevikPresets, TheDefaultThenTheFourFactoryPresets) {
  DrevikPtr plugin = Make();
  ASSERT_EQ(plugin->NumPresets(), 5);
  EXPECT_EQ(plugin->FactoryPresetCount(), 4);
  const char* names[] = {"Init", "Finish +6dB -0.1dBFS", "More +6dB -0.1dBFS", "Gentle +6dB -0.1dBFS",
                         "Drive +3dB 0dBFS"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(plugin->PresetName(i), names[i]) << i;
}

// Each factory preset sets its nine parameters; "OS Mode" and "Saturation Mode" are never
// recalled, and "Limit Mode", which no preset names, keeps the value the list was built with.
TEST_F(DrevikPresets, ARecallSetsItsNineAndNeverTheOversamplingOrTheSaturation) {
  const struct {
    double gain, attack, release, autoRelease, lookAhead, ceiling, drive, link, meterMode;
  } kValues[] = {{6, 0, 0, 0, 1, -0.1, 0, 0, 1}, {6, 1, 0, 0, 1, -0.1, 0, 0, 1}, {6, 0, 0, 1, 1, -0.1, 0, 0, 1},
                 {0, 0, 0, 0, 0, 0, 3, 100, 1}};
  DrevikPtr plugin = Made();
  Set(*plugin, kOsMode, 2);
  Set(*plugin, kSaturationMode, 1);
  Set(*plugin, kLimitMode, 1);
  for (int program = 1; program <= 4; ++program) {
    SCOPED_TRACE(program);
    Set(*plugin, kGain, 17);
    plugin->SelectPreset(program, true);
    const auto& v = kValues[program - 1];
    const double expected[] = {v.gain, v.attack, v.release, v.autoRelease, v.lookAhead, v.ceiling, v.drive, v.link,
                               v.meterMode};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(plugin->ParameterAt(kGain + i)->value, expected[i]) << i;
    EXPECT_EQ(plugin->ParameterAt(kLimitMode)->value, 0);
    EXPECT_EQ(plugin->osMode, 2);
    EXPECT_EQ(plugin->saturationMode, 1);
    EXPECT_EQ(plugin->gain, v.gain);
    EXPECT_EQ(plugin->latencySamples, plugin->ComputeLatency());
  }
}

// The preset menu's messages: 22 lists a saved user preset, 23 saves the values as the default
// that the next instance starts from.
TEST_F(DrevikPresets, TheMenusMessagesListAndSaveAsDefault) {
  DrevikPtr plugin = Made();
  Set(*plugin, kCeiling, -3);
  ASSERT_TRUE(plugin->SavePresetXmlFile("Quenfield", "Drevik", "1.3.9", plugin->ProductDataFolder().Get(), "Mine",
                                        ".tps", "Mine", true));
  plugin->ApplyParameterChange(kRebuildPresetList);
  ASSERT_EQ(plugin->NumPresets(), 6);
  EXPECT_STREQ(plugin->PresetName(5), "Mine");
  Set(*plugin, kOsMode, 3);
  Set(*plugin, kGain, 7);
  plugin->ApplyParameterChange(kSaveDefaultPreset);
  DrevikPtr next = Made();
  EXPECT_EQ(next->ParameterAt(kGain)->value, 7);
  EXPECT_EQ(next->gain, 7);
  EXPECT_EQ(next->osMode, 3);
  EXPECT_EQ(next->oversampling.Selected().Factor(), 8);
  EXPECT_EQ(next->latencySamples, next->ComputeLatency());
}

// A default preset with every value away from its default, the oversampling and the saturation
// among them, plays as those values set by a host.
TEST_F(DrevikPresets, TheSavedDefaultPresetPlaysAsTheSameValuesSetByAHost) {
  product_signals::ExpectTheDefaultPresetPlaysAsAHostsValues<Drevik>({}, {}, 48000);
}

}  // namespace
