// The class: its identity and parameters, the links of attack and release and of the gain range,
// the factory presets and a selective load, the automation mode's rules and the meters' readings.
#include <cstring>
#include <string>

#include "framework/core/FourCharCode.h"
#include "products/Ambrell/tests/AmbrellTesting.h"

namespace {

using namespace ambrell;
using namespace product_signals;

class AmbrellClass : public AmbrellTest {};

TEST_F(AmbrellClass, DeclaresItsIdentityParametersAndMappings) {
  AmbrellPtr plugin = Make();
  EXPECT_STREQ(plugin->effectName, "Ambrell");
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV14"));
  EXPECT_EQ(plugin->NumParameters(), 21);
  struct Row {
    int index;
    const char* name;
    double defaultValue;
    const char* unit;
  } rows[] = {
      {kOutGain, "Out:Gain", 0, "dB"},           {kPower, "Power Off/On", 1, ""},
      {kAttack_ms, "Attack ms", 100, "ms"},       {kRelease_ms, "Release ms", 2000, "ms"},
      {kTargetLevel_db, "Target Level dB", -18, "db"}, {kNoiseLevel_db, "Noise Level dB", -30, "db"},
      {kPreFilter, "PreFilter Mode", 0, ""},      {kHC_hz, "HighCut Hz", 3400, "Hz"},
      {kGainAutomationMode, "Gain Automation Mode", 0, ""}, {kSideChainMode, "Side Chain Mode", 0, ""},
  };
  for (const Row& r : rows) {
    const IParamValue& p = *plugin->ParameterAt(r.index);
    EXPECT_STREQ(p.Name(), r.name);
    EXPECT_EQ(p.value, r.defaultValue) << r.name;
    EXPECT_STREQ(p.unitLabel, r.unit) << r.name;
  }
  // Curves and shapes, where a position is known: the curves' points, shape 2 at a quarter of the
  // travel (1 + 4999 / 4 ms), shape 0.5 at half of it (-36 dB).
  struct Position {
    int index;
    double plain, normalized;
  } positions[] = {
      {kTargetLevel_db, -36, 1.0 / 6}, {kTargetLevel_db, -12, 2.0 / 3},   {kOutputGain_db, -6, 1.0 / 3},
      {kOutputGain_db, 12, 5.0 / 6},   {kAttack_ms, 1 + 4999.0 / 4, 0.5}, {kNoiseLevel_db, -36, 0.25},
      {kOutGain, 12, 0.75},
  };
  for (const Position& k : positions)
    EXPECT_NEAR(plugin->ParameterAt(k.index)->PlainToNormalized(k.plain), k.normalized, 1e-9) << k.index;
  char text[kParamDisplaySize];
  plugin->ParameterAt(kPreFilter)->FormatDisplay(3, false, text, true);
  EXPECT_STREQ(text, "LowCut-HighCut");
}

// Linked, attack and release move together and the host hears of both; the gain range stays in
// order (the minimum never above the maximum) and, linked, symmetric.
TEST_F(AmbrellClass, TheLinksMoveTheirPartnersAndTheRangeStaysInOrder) {
  AmbrellPtr plugin = Make();
  Set(*plugin, kLinkAR, 1);
  Set(*plugin, kAttack_ms, 250);
  EXPECT_NEAR(plugin->ParameterAt(kRelease_ms)->value, 250, 1e-9);
  EXPECT_NEAR(plugin->engine.releaseMs, 250, 1e-9);
  Set(*plugin, kRelease_ms, 700);
  EXPECT_NEAR(plugin->ParameterAt(kAttack_ms)->value, 700, 1e-9);
  EXPECT_NEAR(plugin->engine.attackMs, 700, 1e-9);

  Set(*plugin, kMinGain_db, -9);
  EXPECT_EQ(plugin->ParameterAt(kMaxGain_db)->value, 9);
  EXPECT_EQ(plugin->settings.maxGainDb, 9);
  Set(*plugin, kMaxGain_db, 3);
  EXPECT_EQ(plugin->settings.minGainDb, -3);
  Set(*plugin, kLinkMinMax, 0);
  Set(*plugin, kMinGain_db, 10);
  EXPECT_EQ(plugin->ParameterAt(kMinGain_db)->value, 3);
  EXPECT_EQ(plugin->settings.minGainDb, 3);
  Set(*plugin, kMinGain_db, -12);
  Set(*plugin, kMaxGain_db, -20);
  EXPECT_EQ(plugin->ParameterAt(kMaxGain_db)->value, -12);
  EXPECT_EQ(plugin->settings.maxGainDb, -12);
}

// Thirteen factory presets after the working one; each sets the fourteen preset parameters and a
// selective load leaves target, output gain and the modes.
TEST_F(AmbrellClass, FactoryPresetsSetTheirParametersAndLeaveTheOthers) {
  AmbrellPtr plugin = Make();
  EXPECT_EQ(plugin->NumPresets(), 14);
  EXPECT_STREQ(plugin->PresetName(1), "Vocal Ride Slow");
  EXPECT_STREQ(plugin->PresetName(13), "Gain Stage");
  Set(*plugin, kTargetLevel_db, -23);
  Set(*plugin, kOutputGain_db, 4);
  Set(*plugin, kSideChainMode, kSideChainFix);
  Set(*plugin, kPower, 0);
  struct Case {
    int program;
    int preFilter, preDelay;
    double attack, release, minimum, maximum, noise;
  } cases[] = {
      {4, kPreFilterVocal, 0, 10, 2000, -6, 6, -30},
      {9, kPreFilterBass, 1, 10, 5000, -12, 12, -30},
      {13, kPreFilterOff, 0, 3000, 3000, -12, 12, -72},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(plugin->SelectPreset(k.program, true));
    const AmbrellSettings& s = plugin->settings;
    EXPECT_EQ(s.preFilter, k.preFilter) << k.program;
    EXPECT_EQ(s.preDelay, k.preDelay) << k.program;
    EXPECT_EQ(plugin->latencySamples, k.preDelay ? 441 : 0) << k.program;
    EXPECT_EQ(s.attackMs, k.attack) << k.program;
    EXPECT_EQ(s.releaseMs, k.release) << k.program;
    EXPECT_EQ(s.minGainDb, k.minimum) << k.program;
    EXPECT_EQ(s.maxGainDb, k.maximum) << k.program;
    EXPECT_EQ(s.noiseDb, k.noise) << k.program;
    EXPECT_NEAR(s.targetDb, -23, 1e-9);
    EXPECT_NEAR(s.outputGainDb, 4, 1e-9);
    EXPECT_EQ(s.sideChainMode, kSideChainFix);
    EXPECT_EQ(s.power, 0);
  }
}

// A change of the mode sets "Out:Gain" to 0 dB first; in the host whose mode changes are not taken
// the stored mode stays, yet the automation tick, which looks at the parameter, still writes.
TEST_F(AmbrellClass, TheAutomationModeResetsTheGainAndOneHostKeepsTheStoredMode) {
  for (const char* host : {"Cubase", "Reason"}) {
    SCOPED_TRACE(host);
    AmbrellPtr plugin = MakeAt(48000);
    plugin->SetHost(host, 0);
    const bool taken = std::string(host) != "Reason";
    Set(*plugin, kOutGain, 5);
    EXPECT_EQ(plugin->settings.outGainDb, 5);
    Set(*plugin, kGainAutomationMode, kRideAutomationWrite);
    EXPECT_EQ(plugin->settings.automationMode, taken ? kRideAutomationWrite : kRideAutomationOff);
    EXPECT_EQ(plugin->settings.outGainDb, taken ? 0 : 5);
    const Channels in{Tone(4800, 1000, Linear(-30)), Tone(4800, 1000, Linear(-30))};
    RunBlocks(*plugin, in, 2, 480);
    plugin->HelperThreadTick();
    EXPECT_FALSE(plugin->SentValues(kOutGain).empty());
  }
}

// Every 25 ms the meters' readings: LEDs from the idle indicator, needles on the VU scale relative
// to the target, the gain needle on the scale of +-R; with a range of 0 dB the needle rests at the
// middle, and power off darkens the LEDs and parks the needle.
TEST_F(AmbrellClass, TheMeterTickHandsTheEditorItsReadings) {
  struct Case {
    const char* what;
    int power;
    double minimum, maximum, toneDb;
    double gainNeedle, scale, rideLed;
  } cases[] = {
      {"riding +3 of +-6", 1, -6, 6, -21, 0.75, 6, 1},
      {"a range of 0 dB", 1, 0, 0, -21, 0.5, 0, 1},
      {"power off", 0, -6, 6, -21, 0, 6, 0},
  };
  for (const Case& k : cases) {
    AmbrellPtr plugin = MakeAt(48000);
    Set(*plugin, kAutoRel, 0);
    Set(*plugin, kLinkMinMax, 0);
    Set(*plugin, kMaxGain_db, k.maximum);
    Set(*plugin, kMinGain_db, k.minimum);
    Set(*plugin, kAttack_ms, 50);
    Set(*plugin, kRelease_ms, 100);
    Set(*plugin, kPower, k.power);
    const Channels in{Tone(96000, 1000, Linear(k.toneDb)), Tone(96000, 1000, Linear(k.toneDb))};
    RunBlocks(*plugin, in, 2, 512);
    const AmbrellMeterReadings r = Meters(*plugin);
    EXPECT_NEAR(r.gainNeedle, k.gainNeedle, 0.01) << k.what;
    EXPECT_EQ(r.gainScaleDb, k.scale) << k.what;
    EXPECT_NEAR(r.rideLed, k.rideLed, 0.2) << k.what;
    EXPECT_EQ(r.targetDb, -18) << k.what;
    // The tone's level 3 dB under the target: 0.58 on the scale; the noise level -30 below it.
    EXPECT_NEAR(r.levelNeedle, 0.58, 0.02) << k.what;
    EXPECT_EQ(r.noiseNeedle, 0) << k.what;
  }
}

}  // namespace
