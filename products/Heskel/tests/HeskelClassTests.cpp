/*
 * Checks what a Heskel instance declares before any audio runs: its identity, channel layouts,
 * parameters, presets and the kernel length of each quality. The tests share no state; those that
 * need an instance create their own, one straight from the factory and the others through the
 * fixture. The expected values are written out as literals, so a changed default, range, label or
 * length fails here until the table is changed with it.
 */
#include <string>

#include "framework/core/FourCharCode.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Heskel/tests/HeskelTesting.h"

namespace {

using namespace heskel;

class HeskelClass : public HeskelTest {};

TEST_F(HeskelClass, TheFactoryHandsTheHostContextToTheWrapperWithTheProductsValues) {
  // Only the address of this int matters: the check below compares pointers, so it has to outlive
  // the plugin.
  int context = 0;
  HeskelPtr plugin(static_cast<Heskel*>(CreatePlugin(&context)));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->hostContext, &context);
  // The 14 rows of the next test and the placeholder make up these 15.
  EXPECT_EQ(plugin->NumParameters(), 15);
  EXPECT_EQ(plugin->extras.hostParameterCount, 13);
  EXPECT_STREQ(plugin->effectName, "Heskel");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_STREQ(plugin->versionText.Get(), "1.4.8");
  // One byte each for minor and patch below the major number: 1.4.8 is 1 * 65536 + 4 * 256 + 8 =
  // 0x10408.
  EXPECT_EQ(plugin->version, 0x10408);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QVP6"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  EXPECT_TRUE(plugin->LegalIO(1, 1));
  EXPECT_TRUE(plugin->LegalIO(2, 2));
  EXPECT_FALSE(plugin->LegalIO(2, 1));
  EXPECT_FALSE(plugin->doesChunks);
  EXPECT_FALSE(plugin->takesMidi);
  ASSERT_NE(plugin->editor, nullptr);
  EXPECT_EQ(plugin->editor->width, 420);
  EXPECT_EQ(plugin->editor->height, 400);
}

TEST_F(HeskelClass, ParametersAsDeclared) {
  HeskelPtr plugin = Make();
  const struct {
    int index;
    const char* name;
    int type;
    double defaultValue, minimum, maximum;
    const char* unit;
  } rows[] = {
      {kAB, "AB", kParamInt, 1, 0, 1, ""},
      {kQuality, "Quality", kParamEnum, 0, 0, 4, ""},
      {kSlope, "Slope", kParamDouble, 50, 0, 100, "%"},
      {kCFrequency, "CFrequency", kParamDouble, 1000, 10, 22000, "Hz"},
      {kCProtection, "Clip Protection", kParamInt, 1, 0, 1, ""},
      {kAutoGain, "Unit gain", kParamInt, 0, 0, 1, ""},
      {kLimitFreq, "Limit Spectrum", kParamInt, 0, 0, 1, ""},
      {kChanMode, "Mode", kParamEnum, 0, 0, 4, ""},
      {kChanMonitor, "Monitor", kParamEnum, 0, 0, 4, ""},
      {kMix, "Mix", kParamDouble, 100, 0, 100, "%"},
      {kGain, "Gain", kParamDouble, 0, -24, 24, "%"},
      {kToggleTooltips, "Toggle Tooltips", kParamInt, 1, 0, 1, ""},
      {kFilterMode, "Filter Mode", kParamInt, 0, 0, 1, ""},
      {kClipButton, "ClipButton", kParamInt, 0, 0, 1, ""},
  };
  for (const auto& row : rows) {
    const IParamValue& p = *plugin->ParameterAt(row.index);
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(p.Name(), row.name);
    EXPECT_EQ(p.type, row.type);
    EXPECT_EQ(p.defaultValue, row.defaultValue);
    EXPECT_EQ(p.value, row.defaultValue);
    EXPECT_EQ(p.minimum, row.minimum);
    EXPECT_EQ(p.maximum, row.maximum);
    // Step and shape are 1 in every row, so they have no column in the table.
    EXPECT_EQ(p.step, 1);
    EXPECT_EQ(p.shape, 1);
    EXPECT_STREQ(p.unitLabel, row.unit);
  }
  // The placeholder keeps the core's undeclared parameter.
  EXPECT_EQ(plugin->ParameterAt(kPlaceholder)->type, kParamUntyped);
  const char* const channels[] = {"Stereo", "Left", "Right", "Mid", "Side"};
  const char* const qualities[] = {"Low", "Eco", "Medium", "High", "Max"};
  // One loop serves all three lists, since each of these parameters runs from 0 to 4; a label's
  // position is the value it stands for.
  for (int v = 0; v < 5; ++v) {
    EXPECT_STREQ(plugin->ParameterAt(kChanMode)->ValueTextFor(v), channels[v]);
    EXPECT_STREQ(plugin->ParameterAt(kChanMonitor)->ValueTextFor(v), channels[v]);
    EXPECT_STREQ(plugin->ParameterAt(kQuality)->ValueTextFor(v), qualities[v]);
  }
}

TEST_F(HeskelClass, BothPresetsHoldTheDefaults) {
  HeskelPtr plugin = Made();
  // Both values are moved off their defaults of 50 and kLow first; otherwise the checks would pass
  // even if selecting a preset did nothing.
  Set(*plugin, kSlope, 80);
  Set(*plugin, kQuality, kHigh);
  for (int preset : {1, 0}) {
    plugin->SelectPreset(preset, false);
    EXPECT_EQ(plugin->ParameterAt(kSlope)->value, 50) << preset;
    EXPECT_EQ(plugin->ParameterAt(kQuality)->value, kLow) << preset;
  }
  EXPECT_STREQ(plugin->PresetName(0), "Default");
  EXPECT_STREQ(plugin->PresetName(1), "Full Reset");
}

TEST_F(HeskelClass, KernelLengthsOfTheQualities) {
  // Indexed by the quality's value, so the order must follow kLow to kMax. Linear phase delays by
  // half the length plus 128: 512 / 2 + 128 = 384 samples at kLow.
  const int lengths[] = {512, 1024, 2048, 8192, 32768};
  for (int q = kLow; q <= kMax; ++q) EXPECT_EQ(KernelLength(q), lengths[q]) << q;
}

}  // namespace
