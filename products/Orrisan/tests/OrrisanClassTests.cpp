// Orrisan's object and parameters: the table, the defaults as a bypass with no latency, the
// parameter-change rules, "Reset" and the factory presets on Orrisan's parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "products/Orrisan/tests/OrrisanTesting.h"
#include "products/Pellinor/dsp/testing/EqProductChecks.h"

namespace {

using namespace orrisan;
using namespace product_signals;

using OrrisanClass = OrrisanTest;

// The comparison is exact, sample for sample. With the default output gain of 0 dB and normal
// phase the factor in ProcessSlice is exactly 1.0 and its loop is skipped, so a default that
// altered or delayed even one sample would show here.
TEST_F(OrrisanClass, ANewInstanceIsABypassWithoutLatency) {
  OrrisanPtr plugin = MakeAt(48000.0);
  EXPECT_EQ(plugin->NumParameters(), 137);
  EXPECT_EQ(plugin->pluginLatency, 0);
  const Channels in{Noise(4096, 1, 0.5), Noise(4096, 2, 0.5)};
  const Channels out = RunBlocks(*plugin, in, 2, 512);
  EXPECT_EQ(out, in);
}

TEST_F(OrrisanClass, TheParameterTable) {
  OrrisanPtr plugin = Make();
  struct Row {
    int index;
    const char* name;
    double defaultValue, minimum, maximum;
    const char* unit;
  };
  // Rows are found by index and not by name, because two parameters share the name "Main Meter
  // Mode" and differ only in their range, 0 to 4 and 0 to 5.
  const Row rows[] = {
      {kOsMode, "OS Mode", 0, 0, 2, ""},
      {kAb, "AB", 1, 0, 1, ""},
      {kFilterMode, "Filter Mode", 0, 0, 6, ""},
      {BandParam(0, kFilterActive), "Active 1", 0, 0, 1, ""},
      {BandParam(0, kFilterType), "Type 1", 0, 0, 15, ""},
      {BandParam(3, kFilterSource), "ChMode 4", 0, 0, 4, ""},
      {BandParam(5, kFilterSlope), "Slope 6", 0, 0, 15, ""},
      {BandParam(6, kFilterGain), "Gain 7", 0, -48, 48, "dB"},
      {BandParam(0, kFilterFreq), "Freq 1", 30, 10, 48000, "Hz"},
      {BandParam(11, kFilterFreq), "Freq 12", 18000, 10, 48000, "Hz"},
      {BandParam(8, kFilterQ), "Q 9", 0.7, 0.01, 100, ""},
      {BandParam(11, kFilterSolo), "Solo 12", 0, 0, 1, ""},
      {kFScale, "FScale", 100, 1, 100, "%"},
      {kFOffset, "FOffset", 30, 0, 100, "%"},
      {kDbOffset, "DBOffset", 0, -60, 60, "dB"},
      {kSpectrumSlope, "Slope", 0, -9, 9, "%"},
      {kAnalyzerMode, "Analyzer Mode", 0, 0, 4, ""},
      {kOutputGain, "Output Gain", 0, -48, 48, "dB"},
      {kAnalyzerSpeed, "Analyzer Speed", 1000, 0, 9999, "ms"},
      {kEqCheatSheet, "EQ Cheat Sheet", 0, 0, 14, ""},
      {kShowCurveAll, "Show Curve All", 1, 0, 1, ""},
      {kShowCurveSide, "Show Curve Side", 0, 0, 1, ""},
      {kReset, "Reset", 0, 0, 1, ""},
      {kMainMeterMode, "Main Meter Mode", 0, 0, 4, ""},
      {kMainMeterChannelMode, "Main Meter Mode", 0, 0, 5, ""},
      {kFennickLiteMode, "Fennick Lite Mode", 0, 0, 2, ""},
      {kToggleTooltips, "Toggle Tooltips", 1, 0, 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const IParamValue& p = *plugin->ParameterAt(row.index);
    EXPECT_STREQ(p.Name(), row.name);
    EXPECT_EQ(p.defaultValue, row.defaultValue);
    // A fresh instance must hold the default as its current value too, not only declare it.
    EXPECT_EQ(p.value, row.defaultValue);
    EXPECT_EQ(p.minimum, row.minimum);
    EXPECT_EQ(p.maximum, row.maximum);
    EXPECT_STREQ(p.UnitLabel(), row.unit);
  }
  auto text = [&](int index, double plain) {
    return std::string(plugin->ParameterAt(index)->ValueTextFor(static_cast<int>(plain)));
  };
  // The slope text is (index + 1) * 6 dB padded to two digits: index 0 gives 6 with a leading
  // space, index 15 gives 16 * 6 = 96.
  EXPECT_EQ(text(BandParam(0, kFilterSlope), 0), " 6 dB");
  EXPECT_EQ(text(BandParam(0, kFilterSlope), 15), "96 dB");
  EXPECT_EQ(text(BandParam(2, kFilterType), 15), "D - Band Pass");
  EXPECT_EQ(text(kFilterMode, 6), "LinearPhase Max");
  EXPECT_EQ(text(kAnalyzerSpeed, 9999), "AVG");
  EXPECT_EQ(text(kSpectrogramMode, 2), "Heatmap");
  EXPECT_EQ(text(kMainMeterChannelMode, 5), "Off");
  // Half the travel of "Freq" and "Q" is a sixteenth of the range.
  for (int offset : {kFilterFreq, kFilterQ}) {
    // The travel follows a fourth power, at least at its middle: 0.5^4 = 0.0625. For "Freq" that
    // is 10 + 47990 * 0.0625 = 3009.375 Hz, for "Q" 0.01 + 99.99 * 0.0625, about 6.26.
    const IParamValue& p = *plugin->ParameterAt(BandParam(4, offset));
    EXPECT_NEAR(p.NormalizedToPlain(0.5), p.minimum + (p.maximum - p.minimum) * 0.0625, 1e-9);
  }
}

// The bands hold a rounded copy of the parameter: gain to two decimals, so 1.004 and 1.0049 both
// give 1.00, and frequency to three, so 1234.56789 gives 1234.568.
TEST_F(OrrisanClass, BandValuesAreRoundedAndATypeBeyondTheListIsAPeak) {
  OrrisanPtr plugin = MakeAt(48000.0);
  const int gain = BandParam(2, kFilterGain);
  Set(*plugin, gain, 1.004);
  EXPECT_EQ(plugin->bands.gain[2], 1.0);
  Set(*plugin, gain, 1.0049);
  EXPECT_EQ(plugin->bands.gain[2], 1.0);
  Set(*plugin, BandParam(2, kFilterFreq), 1234.56789);
  EXPECT_DOUBLE_EQ(plugin->bands.frequency[2], 1234.568);
  // A value above the parameter's range, as a state of another build may hold it.
  plugin->ParameterAt(BandParam(2, kFilterType))->value = 16;
  // The value was written straight into the parameter, past its range of 0 to 15, so the change
  // has to be applied by hand. The band must fall back to type 0 and not keep 16.
  plugin->ApplyParameterChange(BandParam(2, kFilterType));
  EXPECT_EQ(plugin->bands.type[2], 0);
}

TEST_F(OrrisanClass, FirLengthFollowsTheModeAndTheFactor) {
  OrrisanPtr plugin = MakeAt(48000.0);
  struct Case {
    int mode, osMode, length;
  };
  // Both settings count: mode 6 gives 32768 at OS 1 and 65536 at OS 2, twice as much for one step,
  // while modes 1 and 4 share 2048 at OS 0. The cases run on one instance, so the last also shows
  // the kernel shrinking from 65536 to 2048.
  const Case cases[] = {{1, 0, 2048}, {2, 1, 8192}, {3, 0, 16384}, {6, 1, 32768}, {6, 2, 65536}, {4, 0, 2048}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", OS " << c.osMode);
    Set(*plugin, kFilterMode, c.mode);
    Set(*plugin, kOsMode, c.osMode);
    // Builds can be deferred (CompleteDeferredBuilds), so the lengths are read after settling and
    // one processed block, not straight after the parameters are set.
    Settle(*plugin);
    RunBlocks(*plugin, {Noise(512, 1), Noise(512, 2)}, 2, 512);
    EXPECT_EQ(plugin->fir.kernelSize, c.length);
    EXPECT_EQ(plugin->fir.impulseLength, c.length);
  }
}

TEST_F(OrrisanClass, ResetGoesBackToOffAsAnEditOnceASecondHasPlayed) {
  OrrisanPtr plugin = MakeAt(48000.0);
  Set(*plugin, kReset, 1);
  // 24000 samples are half a second at 48 kHz. ProcessSlice takes each slice's samples off the
  // countdown, so the first run leaves it unfinished and the second brings the total to 48000.
  const Channels in{Noise(24000, 1), Noise(24000, 2)};
  RunBlocks(*plugin, in, 2, 512);
  plugin->GuiRefreshTick(nullptr);
  EXPECT_EQ(plugin->ParameterAt(kReset)->value, 1);  // half a second: still on
  RunBlocks(*plugin, in, 2, 512);
  // Cleared here so that the counts below hold only the calls made by the next tick. The audio
  // side merely raises resetDue; the edit itself comes from the tick.
  plugin->ClearCalls();
  plugin->GuiRefreshTick(nullptr);
  EXPECT_EQ(plugin->ParameterAt(kReset)->value, 0);
  EXPECT_EQ(plugin->mirror.reset, 0);
  // The host hears it as an edit, so that a saved state does not start another reset.
  EXPECT_EQ(plugin->CallsOf(HostCallKind::BeginEdit).size(), 1u);
  EXPECT_EQ(plugin->SentValues(kReset), std::vector<double>{0.0});
  EXPECT_EQ(plugin->CallsOf(HostCallKind::EndEdit).size(), 1u);
}

// The family's presets carry their meaning onto Orrisan's parameters, one index below Pellinor's.
TEST_F(OrrisanClass, FactoryPresetsSetTheBandsTheyName) {
  OrrisanPtr plugin = Make();
  ASSERT_EQ(plugin->NumPresets(), 16);
  int slot = -1;
  // Found by name, so the test doesn't depend on the preset's place in the list; slot stays -1
  // when there is no such name.
  for (int i = 0; i < plugin->NumPresets(); ++i)
    if (std::string(plugin->PresetName(i)) == "Master:Brickwall 20k") slot = i;
  ASSERT_GE(slot, 0);
  ASSERT_TRUE(plugin->SelectPreset(slot, true));
  // Bands are counted from one here, as in the parameter names: at(12, ...) reads BandParam(11,
  // ...).
  auto at = [&](int band, int offset) { return plugin->ParameterAt(BandParam(band - 1, offset))->value; };
  EXPECT_EQ(at(12, kFilterActive), 1);
  EXPECT_EQ(at(12, kFilterType), 2);  // "A - High Cut"
  EXPECT_EQ(at(12, kFilterSlope), 15);
  EXPECT_EQ(at(12, kFilterFreq), 20000);
  EXPECT_EQ(at(11, kFilterActive), 0);
  // Band 11 is off, yet the preset still sets its frequency; a preset carries values for inactive
  // bands as well.
  EXPECT_EQ(at(11, kFilterFreq), 20000);
  EXPECT_EQ(plugin->ParameterAt(kFilterMode)->value, 0);
  // Nothing outside what presets carry moved.
  EXPECT_EQ(plugin->ParameterAt(kFScale)->value, 100);
  // Still the default of 1: choosing a preset must not switch the equaliser in or out.
  EXPECT_EQ(plugin->ParameterAt(kAb)->value, 1);
}

TEST_F(OrrisanClass, TheParametersBothEqualisersHaveReachTheirSettings) {
  OrrisanPtr plugin = Make();
  ExpectSharedParametersReachTheirSettings(*plugin);
}

}  // namespace
