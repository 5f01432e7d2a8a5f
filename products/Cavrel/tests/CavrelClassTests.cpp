// The class as a host sees it: its identity, parameters (names, defaults, ranges, units, value
// texts), the presets it lists and which parameters they set, the GUI scale's factors and sizes,
// the frame rate's lowest value, and the editor's actions that host changes leave for the editor.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/tests/StateBytes.h"
#include "products/Cavrel/tests/CavrelTesting.h"

namespace {

using namespace cavrel;

TEST_F(CavrelTest, IdentityAsAHostReadsIt) {
  CavrelPtr plugin = Make();
  EXPECT_STREQ(plugin->effectName, "Cavrel");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_EQ(plugin->version, 0x10017);
  EXPECT_STREQ(plugin->versionText.Get(), "1.0.23");
  EXPECT_EQ(plugin->uniqueId, int32_t('Q') << 24 | int32_t('V') << 16 | int32_t('1') << 8 | int32_t('5'));
  EXPECT_EQ(plugin->makerId, int32_t('Q') << 24 | int32_t('V') << 16 | int32_t('X') << 8 | int32_t('L'));
  EXPECT_EQ(plugin->latency.load(), 0);
  EXPECT_FALSE(plugin->takesMidi);
  EXPECT_TRUE(plugin->doesChunks);
  EXPECT_TRUE(plugin->LegalIO(1, 1));
  EXPECT_TRUE(plugin->LegalIO(2, 2));
  EXPECT_FALSE(plugin->LegalIO(1, 2));
}

TEST_F(CavrelTest, ParametersAsDeclared) {
  struct Row {
    int index;
    const char* name;
    double defaultValue, minimum, maximum;
    const char* unit;
    std::vector<const char*> texts;
  };
  const Row rows[] = {
      {kGUIScale,
       "GUI Scale",
       2,
       0,
       14,
       "",
       {"50%", "75%", "100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%", "325%", "350%", "375%",
        "400%"}},
      {kGUILayout, "GUI Layout", 1, 0, 1, "", {}},
      {kMeterMode, "Meter Mode", 5, 0, 6, "", {"Peak", "RMS", "RMS+3dB", "EBU ML", "EBU SL", "VU", "PPM"}},
      {kButtonOnOff, "Button Off/On", 1, 0, 1, "", {}},
      {kReadoutOnOff, "Readout Off/On", 1, 0, 1, "", {}},
      {kTheme, "Theme", 0, 0, 4, "", {"White", "Classic", "Black", "Retro", "Deluxe"}},
      {kRedNeedleMode, "Red Needle Mode", 2, 0, 2, "", {}},
      {kPreGainLeft, "PreGain Left", 0, -24, 24, "dB", {}},
      {kPreGainRight, "PreGain Right", 0, -24, 24, "dB", {}},
      {kProcessingMode, "Processing Mode", 0, 0, 4, "", {"Stereo", "Left", "Right", "Mid", "Side"}},
      {kProcessingMode1, "Processing Mode1", 0, 0, 1, "", {"Left/Right", "Mid/Side"}},
      {kReset, "Reset", 0, 0, 1, "", {}},
      {kRefLevelPeak, "RefLevel Peak", 0, -36, 0, "dB", {}},
      {kRefLevelEBU, "RefLevel EBU", -23, -36, 0, "dB", {}},
      {kRefLevelRMS, "RefLevel RMS", -12, -36, 0, "dB", {}},
      {kRefLevelVU, "RefLevel VU", -18, -36, 0, "dB", {}},
      {kRefLevelPPM, "RefLevel PPM", -18, -36, 0, "dB", {}},
      {kDelay, "Delay", 0, 0, 1000, "ms", {}},
      {kFSP, "FSP", 60, 1, 100, "", {}},
      {kGainLink, "Gain Link", 1, 0, 1, "", {}},
      {kGainMatch, "Gain Match", 0, 0, 1, "", {}},
      {kLabel, "Label", 0, 0, 1, "", {}},
  };
  CavrelPtr plugin = Make();
  ASSERT_EQ(plugin->NumParameters(), int(std::size(rows)));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const IParamValue* p = plugin->ParameterAt(row.index);
    EXPECT_STREQ(p->Name(), row.name);
    EXPECT_EQ(p->defaultValue, row.defaultValue);
    EXPECT_EQ(p->value, row.defaultValue);
    EXPECT_EQ(p->minimum, row.minimum);
    EXPECT_EQ(p->maximum, row.maximum);
    EXPECT_STREQ(p->unitLabel, row.unit);
    for (size_t t = 0; t < row.texts.size(); ++t) EXPECT_STREQ(p->ValueTextFor(int(t)), row.texts[t]) << t;
    // Only the meter mode and the reference levels are a preset's.
    EXPECT_EQ(p->storeFlag, row.index == kMeterMode || (row.index >= kRefLevelPeak && row.index <= kRefLevelPPM));
  }
  // The doubles keep their steps: a tenth of a dB for the gains and the frame rate, whole dB and ms.
  char text[64];
  plugin->ParameterAt(kPreGainLeft)->FormatDisplay(-3.25, false, text, true);
  EXPECT_STREQ(text, "-3.2");
  plugin->ParameterAt(kRefLevelVU)->FormatDisplay(-18, false, text, true);
  EXPECT_STREQ(text, "-18");
}

// "Factory Default" first, then the default preset's name over the settings the list is built
// from, then the ten standards; each sets the meter mode and its references, and a selection
// (what the preset menu does) changes only those.
TEST_F(CavrelTest, FactoryPresetsSetTheMeterModeAndTheReferencesOnly) {
  struct Expected {
    const char* name;
    int mode;
    double rms;
  };
  const Expected presets[] = {{"VU Standard", kVu, -12},           {"PPM (IIa - BBC)", kPpm, -20},
                              {"RMS K-12", kRmsPlus3, -12},        {"RMS K-14", kRmsPlus3, -14},
                              {"RMS K-20", kRmsPlus3, -20},        {"RMS Standard", kRms, 0},
                              {"RMS +3dB (AES-17)", kRmsPlus3, 0}, {"EBUR128 ML", kEbuMl, 0},
                              {"EBUR128 SL", kEbuSl, 0},           {"Peak Standard", kPeak, 0}};
  CavrelPtr plugin = Make();
  ASSERT_EQ(plugin->NumPresets(), 11);
  EXPECT_EQ(plugin->FactoryPresetCount(), 10);
  EXPECT_STREQ(plugin->PresetName(0), "Init");
  EXPECT_STREQ(plugin->DefaultRecord()->name, "Factory Default");
  using product_signals::Set;
  Set(*plugin, kPreGainLeft, 5.5);
  Set(*plugin, kTheme, kRetro);
  Set(*plugin, kGUILayout, kOneNeedle);
  Set(*plugin, kRefLevelPeak, -6);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(presets[i].name);
    EXPECT_STREQ(plugin->PresetName(i + 1), presets[i].name);
    ASSERT_TRUE(plugin->SelectPreset(i + 1, true));
    EXPECT_EQ(plugin->ParameterAt(kMeterMode)->value, presets[i].mode);
    EXPECT_EQ(plugin->mirror.meterMode, presets[i].mode);
    EXPECT_EQ(plugin->ParameterAt(kRefLevelRMS)->value, presets[i].rms);
    const double refs[] = {0, -23, presets[i].rms, -18, -18};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(plugin->mirror.refLevel[k], refs[k]) << k;
    EXPECT_EQ(plugin->ParameterAt(kPreGainLeft)->value, 5.5);
    EXPECT_EQ(plugin->mirror.theme, kRetro);
    EXPECT_EQ(plugin->mirror.layout, kOneNeedle);
  }
  // Selected whole (a host's program change), a factory preset also sets what it gives beyond:
  // no gains, stereo, no delay; the rest stays as the list was built.
  ASSERT_TRUE(plugin->SelectPreset(2, false));
  EXPECT_EQ(plugin->mirror.meterMode, kPpm);
  EXPECT_EQ(plugin->mirror.preGain[0], 0.0);
  EXPECT_EQ(plugin->mirror.theme, kWhite);
}

// The factors of the fifteen scales, and the window each makes: two needles the whole 944 x 308
// units, one needle half as wide.
TEST_F(CavrelTest, GuiScaleFactorsAndWindowSizes) {
  CavrelPtr plugin = Make();
  for (int index = 0; index <= 14; ++index) {
    product_signals::Set(*plugin, kGUIScale, index);
    const double factor = 0.5 + 0.25 * index;
    EXPECT_EQ(plugin->scaleX.load(), factor) << index;
    EXPECT_EQ(plugin->ScaledWidth(false), int(factor * 944)) << index;
    EXPECT_EQ(plugin->ScaledWidth(true), int(int(factor * 944) * 0.5)) << index;
    EXPECT_EQ(plugin->ScaledHeight(), int(factor * 308)) << index;
  }
  EXPECT_EQ(plugin->ScaledWidth(false), 3776);
  EXPECT_EQ(plugin->ScaledWidth(true), 1888);
  EXPECT_EQ(plugin->ScaledHeight(), 1232);
}

// A frame rate below 1 from a chunk is read as 1: one set of readings a second.
TEST_F(CavrelTest, AFrameRateBelowOneIsOne) {
  CavrelPtr source = Make();
  std::string chunk = Chunk(*source);
  // The parameter block's doubles start 16 bytes in.
  const std::string slow = Double(0.5);
  chunk.replace(16 + 8 * kFSP, 8, slow);
  CavrelPtr plugin = Make();
  plugin->IFxWrapper::Setup(48000, 512);
  ASSERT_EQ(plugin->LoadChunk(Bytes(chunk)), int(chunk.size()));
  EXPECT_EQ(plugin->ParameterAt(kFSP)->value, 1.0);
  EXPECT_EQ(plugin->mirror.framesPerSecond, 1.0);
  EXPECT_EQ(plugin->displayPeriod, 48000);
  // Stored past its range by other means, the operation holds it itself.
  plugin->ParameterAt(kFSP)->StoreValue(0.25);
  plugin->ApplyParameterChange(kFSP);
  EXPECT_EQ(plugin->mirror.framesPerSecond, 1.0);
  EXPECT_EQ(plugin->displayPeriod, 48000);
  EXPECT_NE(plugin->editorActions.load() & Cavrel::kActionFrameRate, 0);
}

// What host changes leave for the editor's refresh tick: a rescale for the GUI scale, a rebuild
// for the theme or the layout, a new frame rate, the controls shown anew for the switches and
// the meter mode; none for the gains or the references.
TEST_F(CavrelTest, HostChangesLeaveTheEditorsWorkForItsTick) {
  struct Case {
    int index;
    double plain;
    int action;
  };
  const Case cases[] = {{kGUIScale, 6, Cavrel::kActionRescale},
                        {kTheme, kDeluxe, Cavrel::kActionRebuild},
                        {kGUILayout, 0, Cavrel::kActionRebuild},
                        {kFSP, 30, Cavrel::kActionFrameRate},
                        {kMeterMode, kPpm, Cavrel::kActionVisibility},
                        {kButtonOnOff, 0, Cavrel::kActionVisibility},
                        {kReadoutOnOff, 0, Cavrel::kActionVisibility},
                        {kRedNeedleMode, 0, Cavrel::kActionVisibility},
                        {kPreGainLeft, 3, 0},
                        {kRefLevelVU, -10, 0}};
  for (const Case& c : cases) {
    CavrelPtr plugin = Make();
    EXPECT_EQ(plugin->editorActions.load(), 0) << c.index;
    product_signals::Set(*plugin, c.index, c.plain);
    EXPECT_EQ(plugin->editorActions.load(), c.action) << c.index;
  }
}

}  // namespace
