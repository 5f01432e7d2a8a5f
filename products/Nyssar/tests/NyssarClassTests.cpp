// The class as a host sees it: identity, the parameter table, the presets and their store flags,
// the latency, the reset and the set-up for a rate, the rules for host changes and the meter
// timer with its text.
#include <cmath>
#include <string>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Nyssar/tests/NyssarTesting.h"

namespace {

using namespace nyssar;
using namespace product_signals;

class NyssarClass : public NyssarTest {};

TEST_F(NyssarClass, TheFactoryHandsTheHostContextToTheWrapperWithTheProductsValues) {
  int context = 0;
  NyssarPtr plugin(static_cast<Nyssar*>(CreatePlugin(&context)));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->hostContext, &context);
  EXPECT_EQ(plugin->NumParameters(), 15);
  EXPECT_STREQ(plugin->effectName, "Nyssar");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_STREQ(plugin->versionText.Get(), "1.1.1");
  EXPECT_EQ(plugin->version, 0x10101);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QVPF"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  EXPECT_EQ(plugin->NumInputs(), 2);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  EXPECT_TRUE(plugin->LegalIO(2, 2));
  EXPECT_FALSE(plugin->LegalIO(1, 1));
  EXPECT_FALSE(plugin->takesMidi);
  EXPECT_FALSE(plugin->doesChunks);
  EXPECT_FALSE(plugin->xmlState);
  ASSERT_NE(plugin->editor, nullptr);
  EXPECT_EQ(plugin->editor->width, 256);
  EXPECT_EQ(plugin->editor->height, 670);
  EXPECT_EQ(plugin->editor->frameRate, 30);
}

TEST_F(NyssarClass, ParametersAsDeclared) {
  NyssarPtr plugin = Make();
  const struct {
    const char* name;
    int type;
    double defaultValue, minimum, maximum, step;
    const char* unit;
    double shape;
    int texts;
  } rows[kNumParams] = {
      {"Mono2Stereo Mode", kParamEnum, 0, 0, 1, 1, "", 1, 2},
      {"Mono2Stereo Strength", kParamDouble, 20, 0, 100, 1, "%", 1, 0},
      {"StereoWidth Mode", kParamEnum, 0, 0, 1, 1, "", 1, 2},
      {"StereoWidth Strength", kParamDouble, 100, 0, 200, 1, "%", 1, 0},
      {"Pan Mode", kParamEnum, 1, 0, 1, 1, "", 1, 2},
      {"Pan Position", kParamDouble, 0, -120, 120, 1, "%", 1, 0},
      {"Pan Law", kParamEnum, 3, 0, 5, 1, "", 1, 6},
      {"Pan Speed", kParamDouble, 300, 0, 9999, 1, "ms", 2.5, 0},
      {"SpectralPan Mode", kParamEnum, 1, 0, 1, 1, "", 1, 2},
      {"SpectralPan XOverFreq", kParamDouble, 150, 10, 20000, 1, "Hz", 4, 0},
      {"BassFocus Mode", kParamEnum, 0, 0, 1, 1, "", 1, 2},
      {"BassFocus XOverFreq", kParamDouble, 150, 10, 20000, 1, "Hz", 4, 0},
      {"Zoom Level", kParamDouble, 1, 1, 5, 0.1, "", 1, 0},
      {"Display Off/On", kParamEnum, 1, 0, 1, 1, "", 1, 2},
      {"Update Speed", kParamDouble, 50, 0, 100, 1, "%", 1, 0},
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
    EXPECT_EQ(p->ValueTextCount(), row.texts) << row.name;
    EXPECT_STREQ(p->group, "") << row.name;
  }
  const char* const laws[] = {"Linear", "0.0", "-2.5", "-3.0", "-4.5", "-6.0"};
  for (int law = 0; law < 6; ++law) EXPECT_STREQ(plugin->ParameterAt(kPanLaw)->ValueTextFor(law), laws[law]);
  for (int mode :
       {kMono2Stereo_offon, kStereoWidth_offon, kPan_offon, kSpectralPan_offon, kBassFocus_offon, kDisplay_offon}) {
    EXPECT_STREQ(plugin->ParameterAt(mode)->ValueTextFor(0), "Off");
    EXPECT_STREQ(plugin->ParameterAt(mode)->ValueTextFor(1), "On");
  }
  // The shapes: a normalised x is min + (max - min) x^shape.
  EXPECT_NEAR(plugin->ParameterAt(kPanSpeed)->NormalizedToPlain(0.5), 9999 * std::pow(0.5, 2.5), 1e-9);
  EXPECT_NEAR(plugin->ParameterAt(kBassFocusXOverFreq_hz)->NormalizedToPlain(0.5), 10 + 19990 * std::pow(0.5, 4), 1e-9);
  char text[kParamDisplaySize];
  plugin->ParameterAt(kZoomLevel)->FormatDisplay(2.3, false, text, true);
  EXPECT_STREQ(text, "2.3");
  plugin->ParameterAt(kMono2StereoStrength_pct)->FormatDisplay(20, false, text, true);
  EXPECT_STREQ(text, "20");
}

// Slot 0 is the working preset under the default preset's name, the seven factory presets
// follow; each names the sections' parameters and leaves the pan position and the display's
// three as they are.
TEST_F(NyssarClass, TheFactoryPresetsCarryTheSectionsAndLeaveThePositionAndTheDisplay) {
  NyssarPtr plugin = MakeAt(48000);
  EXPECT_EQ(plugin->FactoryPresetCount(), 7);
  ASSERT_EQ(plugin->NumPresets(), 8);
  const char* const names[] = {"Init",       "Mono2Stereo",  "Less Stereo",  "More Stereo",
                               "Linear Pan", "Balanced Pan", "Spectral Pan", "Bass Focus"};
  for (int slot = 0; slot < 8; ++slot) EXPECT_STREQ(plugin->PresetName(slot), names[slot]);
  std::vector<int> stored;
  for (int i = 0; i < kNumParams; ++i)
    if (plugin->ParameterAt(i)->storeFlag) stored.push_back(i);
  EXPECT_EQ(stored, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));

  const struct {
    int index;
    double value;
  } away[] = {{kPanPosition_pct, 30}, {kZoomLevel, 3.5},       {kDisplay_offon, 0},
              {kUpdateSpeed_pct, 80}, {kMono2Stereo_offon, 1}, {kStereoWidthStrength_pct, 180},
              {kPanLaw, kLinearLaw},  {kPanSpeed, 20}};
  for (const auto& a : away) Set(*plugin, a.index, a.value);
  ASSERT_TRUE(plugin->SelectPreset(7, true));  // "Bass Focus"
  const double expected[kNumParams] = {0, 20, 0, 100, 0, 30, kLawMinus3dB, 300, 0, 150, 1, 150, 3.5, 0, 80};
  for (int i = 0; i < kNumParams; ++i) EXPECT_NEAR(plugin->ParameterAt(i)->value, expected[i], 1e-9) << i;
  EXPECT_EQ(plugin->mirror.bassFocus, 1);
  EXPECT_EQ(plugin->mirror.pan, 0);
  EXPECT_EQ(plugin->mirror.panPosition, 30);
  EXPECT_EQ(plugin->mirror.zoom, 3.5);
}

// The latency the set-up gives, 0, is what a host reads from the start and after blocks.
TEST_F(NyssarClass, TheLatencyIsZeroFromTheStart) {
  NyssarPtr plugin = Make();
  EXPECT_EQ(plugin->latency.load(), 0);
  plugin->IFxWrapper::Setup(96000, 256);
  RunBlocks(*plugin, {Noise(1024, 1), Noise(1024, 2)}, 2, 256);
  EXPECT_EQ(plugin->latency.load(), 0);
  EXPECT_TRUE(plugin->CallsOf(HostCallKind::ChangeLatency).empty());
}

// A reset at the same rate keeps the ring, the filters and the glides; a new rate makes the
// 2 ms ring for it, restarts the meter timer with its period, and keeps the gains of the current
// position. At rates too low for either, each has one sample.
TEST_F(NyssarClass, AResetAtTheSameRateKeepsWhatRunsAndANewRateSetsUpForIt) {
  NyssarPtr plugin = MakeAt(44100);
  EXPECT_EQ(plugin->workCapacity, 88);
  EXPECT_EQ(plugin->meterPeriodSamples, 1470);
  Set(*plugin, kMono2Stereo_offon, 1);
  Set(*plugin, kBassFocus_offon, 1);
  Set(*plugin, kPanSpeed, 0);
  Set(*plugin, kPanPosition_pct, -50);
  RunBlocks(*plugin, {Noise(1000, 3), Noise(1000, 4)}, 2, 500);
  const double ring = plugin->workBuffer[3], low = plugin->bassLow.state, gain = plugin->panGains[1];
  const int counter = plugin->meterCounter;
  ASSERT_NE(ring, 0.0);
  ASSERT_NE(low, 0.0);
  ASSERT_NE(counter, 0);
  plugin->IFxWrapper::Setup(44100, 2048);  // a new block size changes nothing either
  EXPECT_EQ(plugin->workBuffer[3], ring);
  EXPECT_EQ(plugin->bassLow.state, low);
  EXPECT_EQ(plugin->meterCounter, counter);

  plugin->IFxWrapper::Setup(48000, 512);
  EXPECT_EQ(plugin->workCapacity, 96);
  EXPECT_EQ(plugin->workBuffer[3], 0.0);
  EXPECT_EQ(plugin->meterPeriodSamples, 1600);
  EXPECT_EQ(plugin->meterCounter, 0);
  EXPECT_EQ(plugin->panGains[1], gain);
  EXPECT_EQ(plugin->delayLength, 9);

  plugin->IFxWrapper::Setup(20, 16);
  EXPECT_EQ(plugin->workCapacity, 1);
  EXPECT_EQ(plugin->meterPeriodSamples, 1);
  const Channels out = RunBlocks(*plugin, {Noise(64, 5), Noise(64, 6)}, 2, 16);
  for (const auto& channel : out)
    for (double v : channel) ASSERT_TRUE(std::isfinite(v));
}

// Host automation, presets and state never switch a section on; a value set to what it is
// changes nothing.
TEST_F(NyssarClass, AHostsChangeOfAValueLeavesItsSectionAsItIs) {
  NyssarPtr plugin = MakeAt(48000);
  Set(*plugin, kPan_offon, 0);
  const int values[] = {kMono2StereoStrength_pct, kStereoWidthStrength_pct, kPanPosition_pct, kSpectralPanXOverFreq_hz,
                        kBassFocusXOverFreq_hz};
  for (int index : values) plugin->SetParameterFromHost(index, 0.8);
  EXPECT_EQ(plugin->mirror.mono2Stereo, 0);
  EXPECT_EQ(plugin->mirror.stereoWidth, 0);
  EXPECT_EQ(plugin->mirror.pan, 0);
  EXPECT_EQ(plugin->mirror.bassFocus, 0);
  EXPECT_EQ(plugin->ParameterAt(kPan_offon)->value, 0);
  EXPECT_TRUE(plugin->CallsOf(HostCallKind::SendValue).empty());
  EXPECT_EQ(plugin->mirror.panPosition, plugin->ParameterAt(kPanPosition_pct)->value);
}

// Every 100/3 ms of audio the correlation goes to the editor, the display on or off.
TEST_F(NyssarClass, TheMeterTimerHandsTheCorrelationOverEveryPeriod) {
  NyssarPtr plugin = MakeAt(48000, 400);
  Set(*plugin, kDisplay_offon, 0);
  plugin->phasePoints.correlation = -0.25;
  const Channels block = {Noise(400, 7), Noise(400, 8)};
  for (int b = 0; b < 3; ++b) RunBlocks(*plugin, block, 2, 400);
  EXPECT_FALSE(plugin->meterHandover.Fetch());
  RunBlocks(*plugin, block, 2, 400);  // 1600 samples
  ASSERT_TRUE(plugin->meterHandover.Fetch());
  EXPECT_EQ(plugin->meterHandover.Current().correlation, -0.25);
  EXPECT_EQ(plugin->meterCounter, 0);
}

TEST_F(NyssarClass, TheCorrelationTextIsRoundedToOneDecimalAndSigned) {
  const struct {
    double correlation;
    const char* text;
  } rows[] = {{0, "C:+0.0"},     {0.04, "C:+0.0"}, {-0.05, "C:+0.0"}, {-0.06, "C:-0.1"}, {0.05, "C:+0.1"},
              {0.949, "C:+0.9"}, {0.95, "C:+1.0"}, {1, "C:+1.0"},     {-1, "C:-1.0"},    {-0.449, "C:-0.4"}};
  for (const auto& row : rows) {
    char text[16];
    Nyssar::CorrelationText(row.correlation, text);
    EXPECT_STREQ(text, row.text) << row.correlation;
  }
}

}  // namespace
