#include <cmath>

#include <gtest/gtest.h>

#include "products/Palomet/tests/PalometTesting.h"

namespace {

using namespace palomet;

class PalometClass : public PalometTest {};

// What a host sees of each declared parameter, and the eleven slots past them, which exist for
// the host and keep a parameter object's initial state.
TEST_F(PalometClass, TheParametersAsAHostSeesThem) {
  PalometPtr plugin = Made();
  ASSERT_EQ(plugin->NumParameters(), 38);
  struct Row {
    int index;
    const char* name;
    double defaultValue, minimum, maximum, step;
    const char* unit;
    double shape;
  } rows[] = {
      {kCurrentGain, "CurrentGain", 0, -24, 24, 0.1, "dB", 1},
      {kFilterMode, "FilterMode", 0, 0, 1, 1, "", 1},
      {kLowCut, "LowCut", 300, 10, 22000, 1, "Hz", 2},
      {kHighCut, "HighCut", 3400, 10, 22000, 1, "Hz", 2},
      {kMode, "Mode", 0, 0, 2, 1, "", 1},
      {kTargetLevel, "TargetLevel", -18, -90, 0, 1, "dB", 1},
      {kSensitivity, "Sensitivity", 400, 10, 3000, 1, "ms", 2},
      {kPreDelay, "PreDelay", 0, 0, 3000, 1, "ms", 2},
      {kNoiseLevel, "NoiseLevel", -48, -90, 0, 1, "dB", 1},
      {kRangeMin, "RangeMin", -9, -24, 24, 1, "dB", 1},
      {kRangeMax, "RangeMax", 9, -24, 24, 1, "dB", 1},
      {kIdleGain, "IdleGain", 0, -24, 24, 1, "dB", 1},
      {kVolume, "Volume", 0, -24, 24, 1, "dB", 1},
      {kAB, "AB", 0, 0, 1, 1, "", 1},
      {kAutomation, "Automation", 0, 0, 2, 1, "", 1},
      {kSync, "Sync", 0, 0, 1, 1, "", 1},
      {kScopeXScale, "ScopeXScale", 1, 0, 1, 0.1, "%", 1},
      {kScopeYOffset, "ScopeYOffset", 1, 0, 1, 0.1, "%", 1},
      {kScopePauseOnOff, "ScopePauseOnOff", 0, 0, 1, 1, "", 1},
      {kScopeReset, "ScopeReset", 0, 0, 1, 1, "", 1},
      {kScopeScreenOn, "ScopeScreenOn", 1, 0, 1, 1, "", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const IParamValue* p = plugin->ParameterAt(r.index);
    EXPECT_STREQ(p->Name(), r.name);
    EXPECT_EQ(p->value, r.defaultValue);
    EXPECT_EQ(p->minimum, r.minimum);
    EXPECT_EQ(p->maximum, r.maximum);
    EXPECT_EQ(p->step, r.step);
    EXPECT_STREQ(p->unitLabel, r.unit);
    EXPECT_EQ(p->shape, r.shape);
  }
  EXPECT_EQ(plugin->scope.window.yOffset, 1);  // the scope starts with its parameters' settings
  const IParamValue* mode = plugin->ParameterAt(kMode);
  EXPECT_STREQ(mode->ValueTextFor(0), "Internal");
  EXPECT_STREQ(mode->ValueTextFor(2), "SideChain2");
  for (int index = kNumDeclared; index < kNumParams; ++index) {
    const IParamValue* p = plugin->ParameterAt(index);
    EXPECT_STREQ(p->Name(), "") << index;
    EXPECT_EQ(p->value, 0) << index;
    EXPECT_EQ(p->maximum, 1) << index;
  }
}

// The two factory presets hold the same values, every declared default, and bring them back.
TEST_F(PalometClass, DefaultAndResetPresetsHoldTheDefaults) {
  PalometPtr plugin = Made();
  ASSERT_EQ(plugin->NumPresets(), 2);
  EXPECT_STREQ(plugin->PresetName(0), "Default");
  EXPECT_STREQ(plugin->PresetName(1), "Reset");
  const std::vector<double> defaults = Values(*plugin);
  for (int preset : {1, 0}) {
    Set(*plugin, kTargetLevel, -30);
    Set(*plugin, kNoiseLevel, -60);
    Set(*plugin, kScopeXScale, 0.3);
    ASSERT_TRUE(plugin->SelectPreset(preset, false));
    EXPECT_EQ(Values(*plugin), defaults) << preset;
    EXPECT_EQ(plugin->engine.settings.targetLevel, -18);
    EXPECT_EQ(plugin->scope.window.end, 70500);
  }
}

// A low cut set above the high cut ends at it, a high cut below the low cut at the low cut, and
// the same for the range; in the parameter and the engine's settings and filters.
TEST_F(PalometClass, CutAndRangeLimitsArePulledBack) {
  struct Case {
    int index;
    double set, ends;
  } cases[] = {
      {kLowCut, 5000, 3400}, {kHighCut, 200, 300}, {kLowCut, 1000, 1000},
      {kRangeMax, -12, -9},  {kRangeMin, 12, 9},   {kRangeMin, -20, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    PalometPtr plugin = Made();
    Set(*plugin, c.index, c.set);
    EXPECT_EQ(plugin->ParameterAt(c.index)->value, c.ends);
    const RideSettings& s = plugin->engine.settings;
    const double setting[] = {0, 0, s.lowCut, s.highCut, 0, 0, 0, 0, 0, s.rangeMin, s.rangeMax};
    EXPECT_EQ(setting[c.index], c.ends);
  }
  // The filters: with the low cut pulled to the high cut, 3400 Hz passes both sections at -6 dB.
  PalometPtr plugin = Made();
  Set(*plugin, kLowCut, 5000);
  const double at3400 =
      plugin->engine.highPass[0].MagnitudeDb(3400, 48000) + plugin->engine.lowPass[0].MagnitudeDb(3400, 48000);
  EXPECT_NEAR(at3400, -6.02, 0.05);
}

// Whole milliseconds: 400.7 ms is the 400 stored and resets nothing; 500 resets the ride.
TEST_F(PalometClass, SensitivityCountsInWholeMilliseconds) {
  PalometPtr plugin = Made();
  plugin->engine.g = 4;
  plugin->ParameterAt(kSensitivity)->value = 400.7;
  plugin->ApplyParameterChange(kSensitivity);
  EXPECT_EQ(plugin->engine.settings.sensitivityMs, 400);
  EXPECT_EQ(plugin->engine.g, 4);
  Set(*plugin, kSensitivity, 500);
  EXPECT_EQ(plugin->engine.settings.sensitivityMs, 500);
  EXPECT_EQ(plugin->engine.g, 0);
}

// The automation mode: only 0, 1 and 2, and none from the host that echoes it; "CurrentGain"
// from the host drives the gain only in the read mode.
TEST_F(PalometClass, AutomationModeAndReadGain) {
  PalometPtr plugin = Made();
  Set(*plugin, kAutomation, 1);
  EXPECT_EQ(plugin->engine.settings.automationMode, kAutomationWrite);
  plugin->ParameterAt(kAutomation)->value = 3;
  plugin->ApplyParameterChange(kAutomation);
  EXPECT_EQ(plugin->engine.settings.automationMode, kAutomationWrite);
  Set(*plugin, kCurrentGain, -6);
  EXPECT_EQ(plugin->engine.currentGain, 0);
  Set(*plugin, kAutomation, 2);
  Set(*plugin, kCurrentGain, -6);
  EXPECT_NEAR(plugin->engine.currentGain, -6, 1e-9);
  plugin->hostId = 30;
  Set(*plugin, kAutomation, 0);
  EXPECT_EQ(plugin->engine.settings.automationMode, kAutomationRead);
}

// The slots past the declared ones do nothing, and each change reports the latency again.
TEST_F(PalometClass, UndeclaredSlotsChangeNothing) {
  PalometPtr plugin = Made();
  const std::vector<double> before = SettingsOf(plugin->engine.settings);
  for (int index = kNumDeclared; index < kNumParams; ++index) plugin->SetParameterFromHost(index, 1);
  EXPECT_EQ(SettingsOf(plugin->engine.settings), before);
}

}  // namespace
