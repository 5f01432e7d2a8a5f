// The class as a host sees it: identity, layouts, the parameter table, the store flags, the
// factory presets, the stages of every factor and the set-ups that restart the measurement.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/dsp/ProcessingLatency.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Kestrow/tests/KestrowTesting.h"

namespace {

using namespace kestrow;
using namespace product_signals;

class KestrowClass : public KestrowTest {};

TEST_F(KestrowClass, TheFactoryHandsTheHostContextToTheWrapperWithTheProductsValues) {
  int context = 0;
  KestrowPtr plugin(static_cast<Kestrow*>(CreatePlugin(&context)));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->hostContext, &context);
  EXPECT_EQ(plugin->extras.hostParameterCount, 20);
  EXPECT_EQ(plugin->extras.sideChainChannels, 0);
  EXPECT_EQ(plugin->NumParameters(), 20);
  EXPECT_STREQ(plugin->effectName, "Kestrow");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_STREQ(plugin->versionText.Get(), "3.0.6");
  EXPECT_EQ(plugin->version, 0x30006);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV32"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  EXPECT_EQ(plugin->NumInputs(), 2);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  EXPECT_TRUE(plugin->LegalIO(1, 1));
  EXPECT_TRUE(plugin->LegalIO(2, 2));
  EXPECT_FALSE(plugin->LegalIO(2, 1));
  EXPECT_TRUE(plugin->doesChunks);
  EXPECT_FALSE(plugin->takesMidi);
  EXPECT_FALSE(plugin->xmlState);
  ASSERT_NE(plugin->editor, nullptr);
  EXPECT_EQ(plugin->editor->width, 710);
  EXPECT_EQ(plugin->editor->height, 350);
}

// Name, kind, default, range, step, unit, shape and value texts of every parameter.
TEST_F(KestrowClass, ParametersAsDeclared) {
  KestrowPtr plugin = Make();
  const struct {
    const char* name;
    int type;
    double defaultValue, minimum, maximum, step;
    const char* unit;
    double shape;
    std::vector<const char*> texts;
  } rows[kNumParams] = {
      {"OS Mode", kParamEnum, 0, 0, 3, 1, "", 1, {"off", "2x", "4x", "8x"}},
      {"Character", kParamDouble, 12, 0, 100, 1, "%", 1, {}},
      {"TruePeak Limiting", kParamEnum, 0, 0, 1, 1, "", 1, {"Peak", "TruePeak"}},
      {"Threshold", kParamDouble, 0, -60, 0, 0.01, "dB", 0.25, {}},
      {"Ceiling", kParamDouble, 0, -60, 0, 0.1, "dB", 0.25, {}},
      {"Attack", kParamDouble, 0, 0, 200, 0.1, "%", 4, {}},
      {"Release", kParamDouble, 1, 0, 1000, 0.1, "ms", 4, {}},
      {"AutoRelease", kParamEnum, 1, 0, 1, 1, "", 1, {"off", "on"}},
      {"AutoRelease Dynamics", kParamDouble, 0, 0, 100, 1, "%", 1, {}},
      {"StereoLink", kParamDouble, 100, 0, 100, 1, "%", 1, {}},
      {"Monitor Mode", kParamEnum, 0, 0, 2, 1, "", 1, {"off", "Unity Gain", "Delta"}},
      {"Channel Mode", kParamEnum, 0, 0, 1, 1, "", 1, {"Stereo", "Mid/Side"}},
      {"Clip Mode", kParamEnum, 0, 0, 1, 1, "", 1, {"Hard", "Soft"}},
      {"Toggle Tooltips", kParamEnum, 1, 0, 1, 1, "", 1, {"off", "on"}},
      {"Loudness Mode", kParamEnum, 1, 0, 5, 1, "", 1, {"off", "RMS", "EBU ML", "EBU SL", "EBU IL", "Dialog"}},
      {"Loudness Sync", kParamEnum, 0, 0, 1, 1, "", 1, {"off", "on"}},
      {"Reset Loudness", kParamInt, 0, 0, 1, 1, "", 1, {}},
      {"Drive", kParamDouble, 0, 0, 36, 0.01, "dB", 1, {}},
      {"Drive Mode", kParamEnum, 0, 0, 1, 1, "", 1, {"off", "on"}},
      {"Link Mode", kParamEnum, 0, 0, 1, 1, "", 1, {"off", "on"}},
  };
  for (int i = 0; i < kNumParams; ++i) {
    const auto& row = rows[i];
    const IParamValue* p = plugin->ParameterAt(i);
    EXPECT_STREQ(p->name, row.name) << i;
    EXPECT_EQ(p->type, row.type) << row.name;
    EXPECT_EQ(p->defaultValue, row.defaultValue) << row.name;
    EXPECT_EQ(p->value, row.defaultValue) << row.name;
    EXPECT_EQ(p->minimum, row.minimum) << row.name;
    EXPECT_EQ(p->maximum, row.maximum) << row.name;
    EXPECT_EQ(p->step, row.step) << row.name;
    EXPECT_STREQ(p->unitLabel, row.unit) << row.name;
    EXPECT_EQ(p->shape, row.shape) << row.name;
    EXPECT_STREQ(p->group, "") << row.name;
    ASSERT_EQ(p->ValueTextCount(), int(row.texts.size())) << row.name;
    for (int v = 0; v < int(row.texts.size()); ++v) EXPECT_STREQ(p->ValueTextFor(v), row.texts[size_t(v)]) << row.name;
  }
  // Shapes: a normalised x maps to min + (max - min) x^shape.
  EXPECT_NEAR(plugin->ParameterAt(kThreshold)->NormalizedToPlain(0.5), -60 + 60 * std::pow(0.5, 0.25), 1e-9);
  EXPECT_NEAR(plugin->ParameterAt(kRelease)->NormalizedToPlain(0.5), 1000 * std::pow(0.5, 4), 1e-9);
}

// A preset carries the eleven parameters of the limiter's character and the loudness set-up; a
// selective recall leaves the others.
TEST_F(KestrowClass, PresetsCarryTheElevenStoreFlaggedParameters) {
  KestrowPtr plugin = Make();
  const std::set<int> stored{kCeiling,     kCharacter, kAttack,       kRelease,      kAutoRelease, kAutoReleaseDynamics,
                             kStereoLink, kClipMode,  kLoudnessMode, kLoudnessSync, kDriveMode};
  for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(plugin->ParameterAt(i)->storeFlag, stored.count(i) == 1) << i;
}

// Every parameter away from its default, each as a host sets it.
void MoveAwayFromDefaults(Kestrow& plugin, double fraction) {
  for (int i = 0; i < kNumParams; ++i)
    if (i != kOsMode && i != kResetLoudness) plugin.SetParameterFromHost(i, fraction);
}

constexpr int kFactoryPresets = 14;

// Slot 0 is the working one; the fourteen factory presets follow with the values they name, and
// every parameter a preset does not name at its default.
TEST_F(KestrowClass, FactoryPresetsNameTheirValuesAndLeaveTheRestAtTheDefaults) {
  KestrowPtr plugin = Make();
  ASSERT_EQ(plugin->NumPresets(), kFactoryPresets + 1);
  EXPECT_STREQ(plugin->PresetName(0), "Init");
  const struct {
    const char* name;
    std::vector<std::pair<int, double>> named;
  } presets[kFactoryPresets] = {
      {"Insane", {{kCharacter, 100}, {kAttack, 200}, {kRelease, 0}, {kAutoRelease, 0}, {kStereoLink, 0}}},
      {"Aggressive", {{kCharacter, 0}, {kRelease, 0}, {kAutoRelease, 0}, {kStereoLink, 0}}},
      {"Classic", {{kCharacter, 20}, {kRelease, 0}, {kStereoLink, 75}, {kClipMode, 1}}},
      {"Modern", {{kCharacter, 50}, {kAttack, 20}, {kRelease, 200}, {kAutoRelease, 0}, {kStereoLink, 75}, {kClipMode, 1}}},
      {"Gentle", {{kCharacter, 25}, {kRelease, 150}, {kStereoLink, 75}, {kClipMode, 1}}},
      {"Smooth", {{kCharacter, 100}, {kRelease, 200}, {kAutoReleaseDynamics, 50}, {kStereoLink, 75}, {kClipMode, 1}}},
      {"Mix: Podcast", {{kCharacter, 75}, {kRelease, 200}, {kAutoRelease, 0}, {kClipMode, 1}}},
      {"Mix: Vocals", {{kCharacter, 50}, {kRelease, 50}, {kClipMode, 1}}},
      {"Mix: Bass", {{kCharacter, 50}, {kAutoReleaseDynamics, 15}, {kClipMode, 1}}},
      {"Mix: Kick", {{kCharacter, 50}, {kAttack, 25}, {kRelease, 100}, {kAutoReleaseDynamics, 100}}},
      {"EBU R128 IL", {{kCharacter, 25}, {kCeiling, -1}, {kLoudnessMode, 4}, {kDriveMode, 1}}},
      {"EBU R128 SL", {{kCharacter, 25}, {kCeiling, -1}, {kLoudnessMode, 3}, {kDriveMode, 1}}},
      {"EBU R128 ML", {{kCharacter, 25}, {kCeiling, -1}, {kLoudnessMode, 2}, {kDriveMode, 1}}},
      {"Dialog", {{kCharacter, 25}, {kCeiling, -2}, {kLoudnessMode, 5}, {kDriveMode, 1}}},
  };
  for (int p = 0; p < kFactoryPresets; ++p) {
    SCOPED_TRACE(presets[p].name);
    EXPECT_STREQ(plugin->PresetName(p + 1), presets[p].name);
    ASSERT_TRUE(plugin->SelectPreset(p + 1, false));
    std::vector<double> expected;
    for (int i = 0; i < kNumParams; ++i) expected.push_back(plugin->ParameterAt(i)->defaultValue);
    for (const auto& [index, value] : presets[p].named) expected[size_t(index)] = value;
    EXPECT_EQ(Values(*plugin), expected);
  }
}

// The menu's rebuild of the list (code 28) with every setting moved makes the same presets.
TEST_F(KestrowClass, RebuiltFactoryPresetsDoNotDriftWithTheSettings) {
  KestrowPtr plugin = Make();
  std::vector<std::string> before;
  for (int p = 1; p <= kFactoryPresets; ++p) before.push_back(BytesOf(plugin->PresetAt(p)->chunk));
  MoveAwayFromDefaults(*plugin, 0.3);
  plugin->ApplyParameterChange(kCommandRebuildPresetList);
  for (int p = 1; p <= kFactoryPresets; ++p) EXPECT_EQ(BytesOf(plugin->PresetAt(p)->chunk), before[size_t(p - 1)]) << p;
}

// Selected as a preset (selectively), "EBU R128 IL" switches to Drive Mode with the ceiling at
// -1 dB and the integrated loudness, and leaves drive, threshold, oversampling, detection and
// the other parameters without the store flag as they were.
TEST_F(KestrowClass, EbuIntegratedPresetChangesOnlyWhatItCarries) {
  KestrowPtr plugin = MakeAt(48000, 512);
  MoveAwayFromDefaults(*plugin, 0.3);
  Set(*plugin, kOsMode, 2);
  const std::vector<double> before = Values(*plugin);
  ASSERT_TRUE(plugin->SelectPreset(11, true));
  ASSERT_STREQ(plugin->PresetName(11), "EBU R128 IL");
  const std::vector<double> after = Values(*plugin);
  const std::vector<std::pair<int, double>> carried = {
      {kCharacter, 25}, {kAttack, 0},       {kRelease, 1},      {kAutoRelease, 1}, {kAutoReleaseDynamics, 0},
      {kStereoLink, 100}, {kClipMode, 0}, {kCeiling, -1}, {kLoudnessMode, 4}, {kLoudnessSync, 0}, {kDriveMode, 1}};
  std::vector<double> expected = before;
  for (const auto& [index, value] : carried) expected[size_t(index)] = value;
  EXPECT_EQ(after, expected);
  EXPECT_EQ(plugin->Settings().driveMode, 1);
  EXPECT_EQ(plugin->Factor(), 4);
}

// "OS Mode" 8x at 48 kHz: the limiter at 384 kHz with 4016 samples of look-ahead, reporting the
// down-sampler's part and 502 host samples (the detector's delay is none at that rate).
TEST_F(KestrowClass, EightTimesAtFortyEightKilohertz) {
  KestrowPtr plugin = MakeAt(48000, 512);
  Set(*plugin, kOsMode, 3);
  const KestrowStage& stage = plugin->Stage();
  EXPECT_EQ(stage.factor, 8);
  EXPECT_EQ(stage.engine.SampleRate(), 384000);
  EXPECT_EQ(stage.engine.WindowDelay(), 4016);
  EXPECT_EQ(stage.engine.CompensationDelay(), 0);
  const int down = stage.chain.resampling.downChains[0]->LatencySamples();
  EXPECT_EQ(plugin->LatencySamples(), OversamplingLatency(8, down) + 502);
  // Off again: 502 samples of window and the 4x detector's 11 at 48 kHz.
  Set(*plugin, kOsMode, 0);
  EXPECT_EQ(plugin->LatencySamples(), 513);
}

// A new rate, and a new block size alone, set everything up again (the measurement restarts); a
// set-up with neither keeps it.
TEST_F(KestrowClass, ARateOrBlockSizeChangeSetsUpAgain) {
  const struct {
    double rate;
    int block;
    bool restarts;
  } cases[] = {{48000, 512, false}, {48000, 256, true}, {44100, 512, true}};
  for (const auto& c : cases) {
    KestrowPtr plugin = MakeAt(48000, 512);
    Set(*plugin, kLoudnessMode, kLoudnessEbuIntegrated);
    RunBlocks(*plugin, {Tone(24000, 1000, 0.1), Tone(24000, 1000, 0.1)}, 2, 512);
    ASSERT_TRUE(plugin->EbuMeter().HasIntegratedLoudness());
    plugin->IFxWrapper::Setup(c.rate, c.block);
    EXPECT_EQ(plugin->EbuMeter().HasIntegratedLoudness(), !c.restarts) << c.rate << " " << c.block;
  }
}

// In the host recognised as "wavelab" an activation with "Loudness Sync" on restarts the loudness
// measurement; elsewhere, or with the sync off, it goes on.
TEST_F(KestrowClass, ActivationInWavelabWithSyncRestartsTheMeasurement) {
  const struct {
    const char* host;
    int sync;
    bool restarts;
  } cases[] = {{"WaveLab", 1, true}, {"WaveLab", 0, false}, {"Cubase", 1, false}};
  for (const auto& c : cases) {
    KestrowPtr plugin = MakeAt(48000, 512);
    plugin->SetHost(c.host, 0);
    Set(*plugin, kLoudnessMode, kLoudnessEbuIntegrated);
    Set(*plugin, kLoudnessSync, c.sync);
    RunBlocks(*plugin, {Tone(24000, 1000, 0.1), Tone(24000, 1000, 0.1)}, 2, 512);
    ASSERT_TRUE(plugin->EbuMeter().HasIntegratedLoudness());
    plugin->SetActive(true);
    EXPECT_EQ(plugin->EbuMeter().HasIntegratedLoudness(), !c.restarts) << c.host << " " << c.sync;
  }
}

}  // namespace
