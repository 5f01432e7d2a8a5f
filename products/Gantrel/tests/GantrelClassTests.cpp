// The class: its identity and parameters with their texts, which parameters presets carry, the
// delivery presets and a selective load, and the latency it reports from construction on.
#include <string>
#include <utility>

#include "framework/core/FourCharCode.h"
#include "products/Gantrel/tests/GantrelTesting.h"

namespace {

using namespace gantrel;
using namespace product_signals;

class GantrelClass : public GantrelTest {};

std::string Display(const IParamValue& p, double plain) {
  char text[kParamDisplaySize];
  p.FormatDisplay(plain, false, text, true);
  return text;
}

TEST_F(GantrelClass, DeclaresItsIdentityAndParameters) {
  GantrelPtr plugin = Make();
  EXPECT_STREQ(plugin->effectName, "Gantrel");
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV25"));
  EXPECT_EQ(plugin->version, 0x20009);
  EXPECT_TRUE(plugin->xmlState);
  ASSERT_EQ(plugin->NumParameters(), 12);
  struct Row {
    int index;
    const char* name;
    double defaultValue, minimum, maximum;
    const char* unit;
    bool preset;
    const char* lastText;  // the display text of the maximum
  } rows[] = {
      {kTooltips, "Toggle Tooltips", 1, 0, 1, "", false, "on"},
      {kMeasureMode, "Measurement Mode", 0, 0, 4, "", true, "Dialog"},
      {kSync, "Sync Off/On", 1, 0, 1, "", false, "on"},
      {kMono, "Mono Off/On", 0, 0, 1, "", false, "on"},
      {kMatchMode, "MatchMode relative/absolute", 0, 0, 1, "", false, "absolute"},
      {kTargetLevel, "Target Level", -23, -72, 0, "LUFS", true, "0.0"},
      {kCeiling, "TP Ceiling", -1, -24, 0, "dBTP", true, "0.0"},
      {kMatchGain, "Match Gain", 0, -60, 60, "LU", false, "60.0"},
      {kLimiter, "Limiter off/on", 1, 0, 1, "", false, "on"},
      {kMatch, "Match", 0, 0, 1, "", false, "1"},
      {kBypass, "Bypass off/on", 0, 0, 1, "", false, "on"},
      {kResetMeter, "Reset Meter", 0, 0, 1, "", false, "1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const IParamValue& p = *plugin->ParameterAt(r.index);
    EXPECT_STREQ(p.Name(), r.name);
    EXPECT_EQ(p.value, r.defaultValue);
    EXPECT_EQ(p.minimum, r.minimum);
    EXPECT_EQ(p.maximum, r.maximum);
    EXPECT_STREQ(p.unitLabel, r.unit);
    EXPECT_EQ(p.storeFlag, r.preset);
    EXPECT_EQ(Display(p, r.maximum), r.lastText);
  }
  const IParamValue& mode = *plugin->ParameterAt(kMeasureMode);
  const char* modes[] = {"EBU IL", "EBU SL Max", "RMS IL", "RMS SL Max", "Dialog"};
  for (int m = 0; m < kModeCount; ++m) EXPECT_EQ(Display(mode, m), modes[m]);
  EXPECT_EQ(Display(*plugin->ParameterAt(kTargetLevel), -23.44), "-23.4");
}

// 34 delivery presets after the working one; a preset sets the mode, the target and the ceiling
// and leaves every other parameter, the match gain and the limiter among them.
TEST_F(GantrelClass, DeliveryPresetsSetModeTargetAndCeilingAlone) {
  GantrelPtr plugin = MakeAt(48000);
  ASSERT_EQ(plugin->NumPresets(), 35);
  EXPECT_STREQ(plugin->PresetName(1), "EBU IL -23 LUFS -1TP");
  EXPECT_STREQ(plugin->PresetName(34), "Netflix 2019");
  Set(*plugin, kMatchGain, 4.5);
  Set(*plugin, kLimiter, 0);
  Set(*plugin, kMono, 1);
  struct Case {
    int program;
    const char* name;
    int mode;
    double target, ceiling;
  } cases[] = {
      {13, "BS1770-4 IL", kEbuIl, -24, -2},        {10, "EBU SL Max -14LUFS -1TP", kEbuSlMax, -14, -1},
      {16, "RMS IL -20dBFS -0.1TP", kRmsIl, -20, -0.1}, {31, "ACX Audiobook", kEbuIl, -18, -3},
      {34, "Netflix 2019", kDialog, -27, -2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_STREQ(plugin->PresetName(k.program), k.name);
    ASSERT_TRUE(plugin->SelectPreset(k.program, true));
    const GantrelSettings& s = plugin->settings;
    EXPECT_EQ(s.measureMode, k.mode);
    EXPECT_NEAR(s.targetLevel, k.target, 1e-9);
    EXPECT_NEAR(s.tpCeiling, k.ceiling, 1e-9);
    EXPECT_NEAR(s.matchGainDb, 4.5, 1e-9);
    EXPECT_EQ(s.limiter, 0);
    EXPECT_EQ(s.mono, 1);
  }
}

// The latency hosts read from the start is the limiter's (its window and its true-peak detector's
// delay), at every rate, not a figure of the set-up; with the limiter off it is 0. (An impulse's
// delay is the processing tests' part.)
TEST_F(GantrelClass, ReportsTheLimitersLatencyFromConstructionOn) {
  GantrelPtr plugin = Make();
  EXPECT_EQ(plugin->latency.load(), Gantrel::kInitialLatency);
  for (auto [rate, samples] : {std::pair{44100.0, 133}, {48000.0, 133}, {96000.0, 145}, {192000.0, 122}}) {
    GantrelPtr p = MakeAt(rate);
    EXPECT_EQ(p->latencySamples, samples) << rate;
    EXPECT_EQ(p->requestedLatency, samples) << rate;
  }
  Set(*plugin, kLimiter, 0);
  EXPECT_EQ(plugin->latencySamples, 0);
  EXPECT_EQ(plugin->requestedLatency, 0);
}

// The hosts that must hear of a new latency from the change itself hear of it before any block;
// the others from the end of the next block. The ceiling's change keeps the latency.
TEST_F(GantrelClass, TheLatencyRuleReportsAtOnceToTheHostsThatNeedIt) {
  for (const char* host : {"PreSonus Studio One", "Cubase"}) {
    SCOPED_TRACE(host);
    GantrelPtr plugin = MakeAt(48000);
    plugin->SetHost(host, 0);
    const bool atOnce = std::string(host) != "Cubase";
    Set(*plugin, kCeiling, -3);
    EXPECT_EQ(plugin->latency.load(), 133);
    Set(*plugin, kLimiter, 0);
    EXPECT_EQ(plugin->latency.load(), atOnce ? 0 : 133);
    const std::vector<double> silence(512, 0.0);
    RunBlocks(*plugin, {silence, silence}, 2, 512);
    EXPECT_EQ(plugin->latency.load(), 0);
    Set(*plugin, kLimiter, 1);
    EXPECT_EQ(plugin->latency.load(), atOnce ? 133 : 0);
  }
}

}  // namespace
