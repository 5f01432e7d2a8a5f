// The class: its parameters, latency, presets and the channel-strength outputs.
#include <cmath>
#include <string>
#include <vector>

#include "framework/core/PresetParamEntry.h"
#include "products/Ulvandor/tests/UlvandorRig.h"

namespace {

using namespace ulvandor;
using product_signals::Set;

class UlvandorClass : public UlvandorTest {};

TEST_F(UlvandorClass, ANewInstanceHasItsDefaultsAndItsParameters) {
  const Ulvandor::Settings& s = plugin->settings;
  EXPECT_EQ(s.channelCount + 1, 8);
  EXPECT_EQ(s.preFilter, 1);
  EXPECT_EQ(s.noiseGateDb, -90);
  EXPECT_EQ(s.mixMode, kMixAutoBalanced);
  EXPECT_EQ(s.moderatorAttDb, -12);
  EXPECT_EQ(s.attack, 0.3);
  EXPECT_EQ(s.hold, 0);
  EXPECT_EQ(s.release, 0.3);
  EXPECT_EQ(plugin->latency, 0);
  ASSERT_EQ(plugin->NumParameters(), 160);
  struct Case {
    int index;
    const char* name;
    double value;
    const char* text;
  } cases[] = {
      {kPluginMode, "Plugin Mode", 0, "Int. Mixer"},
      {kPluginMode, "Plugin Mode", 17, "Send CH 16"},
      {kChannelCount, "Channel Count", 15, "16"},
      {kGroupNumber, "Group Number", 1, "9 - 16"},
      {kNoiseGateDb, "NoiseGate", -90, "-INF"},
      {kModeratorAttDb, "Mod. Attn.", -24, "-INF"},
      {kMixMode, "Mix Mode", 3, "Prio"},
      {kPreDelayMode, "PreDelay", 2, "Long"},
      {ChannelParameterIndex(0, kModOffset), "Mod. Ch1", 1, "On"},
      {ChannelParameterIndex(2, kPanOffset), "Pan Ch3", -100, "L"},
      {ChannelParameterIndex(15, kWeightOffset), "Weight Ch16", 0, ""},
      {kDummy, "Dummy", 0, ""},
      {kFirstStrengthOutput, "OUT:Ch01 Strength", -144, ""},
      {kFirstStrengthOutput + 15, "OUT:Ch16 Strength", -144, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IParamValue* p = plugin->ParameterAt(c.index);
    EXPECT_STREQ(p->Name(), c.name);
    EXPECT_STREQ(p->ValueTextFor(int(c.value)), c.text);
  }
  EXPECT_EQ(ChannelParameterIndex(15, kWeightOffset), 142);
  // Presets carry the mixer's ten and the channels' 128, nothing else.
  int stored = 0;
  for (int i = 0; i < 160; ++i) stored += plugin->ParameterAt(i)->storeFlag ? 1 : 0;
  EXPECT_EQ(stored, 138);
  for (int i : {int(kPluginMode), int(kChannelCount), int(kGroupNumber), int(kWriteAutomation), int(kToolTips),
                int(kDummy), int(kFirstStrengthOutput)})
    EXPECT_FALSE(plugin->ParameterAt(i)->storeFlag) << i;
}

// "PreDelay" delays the mix by 512 or 1024 samples and reports it: at once to the hosts that
// must hear of it from the change, from the next block to the others; a sender, which passes its
// track undelayed, reports none.
TEST_F(UlvandorClass, ThePreDelayIsTheReportedLatency) {
  struct Case {
    const char* host;
    int setting;
    bool atOnce;
  } cases[] = {
      {"FL Studio (fruity)", 1, true}, {"PreSonus Studio One", 2, true}, {"Tracktion Waveform", 1, true},
      {"Sadie", 2, true},              {"Cubase", 1, false},             {"Reaper", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    UlvandorPtr fx = Make();
    fx->SetHost(c.host, 0);
    fx->IFxWrapper::Setup(48000, 512);
    Set(*fx, ChannelParameterIndex(0, kBypassOffset), 1);
    Set(*fx, kAttack, 0);
    Set(*fx, kPreDelayMode, c.setting);
    const int expected = 512 * c.setting;
    EXPECT_EQ(fx->latency, c.atOnce ? expected : 0);
    const std::vector<double> x = product_signals::Impulse(16384, 12000);
    const auto out = product_signals::RunBlocks(*fx, {x, x}, 2, 512);
    EXPECT_EQ(fx->latency, expected);
    EXPECT_EQ(product_signals::PeakIndex(out[0]), size_t(12000 + expected));
    Set(*fx, kPluginMode, kFirstSendMode);
    product_signals::RunBlocks(*fx, {x, x}, 2, 512);
    EXPECT_EQ(fx->latency, 0);
  }
}

// The factory presets after "Init"; choosing one keeps what presets do not carry.
TEST_F(UlvandorClass, APresetSetsTheMixerAndKeepsTheModeAndTheCount) {
  ASSERT_EQ(plugin->FactoryPresetCount(), 4);
  const char* names[] = {"Init", "Normal Mixing", "Auto Mixing", "Auto Balanced Mixing", "Prio Mixing"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(plugin->PresetName(i), names[i]);
  Set(*plugin, kPluginMode, kExtMixer);
  Set(*plugin, kChannelCount, 11);
  Set(*plugin, ChannelParameterIndex(4, kPreGainOffset), 6);
  Set(*plugin, ChannelParameterIndex(4, kSoloOffset), 1);
  // The preset menu's choice: selective.
  ASSERT_TRUE(plugin->SelectPreset(4, true));
  EXPECT_EQ(plugin->settings.pluginMode, kExtMixer);
  EXPECT_EQ(plugin->settings.channelCount, 11);
  EXPECT_EQ(plugin->settings.mixMode, kMixPriority);
  EXPECT_EQ(plugin->settings.noiseGateDb, -48);
  EXPECT_EQ(plugin->strips[4].preGainDb, 0);
  EXPECT_EQ(plugin->strips[4].solo, 0);
  ASSERT_TRUE(plugin->SelectPreset(2, true));
  EXPECT_EQ(plugin->settings.strength, 0.5);
}

// With "Write Automation" on, each mixed channel's gain reaches the host as its "OUT:" value every
// 50 ms (-144 dB for a closed channel); channels beyond the count are not written.
TEST_F(UlvandorClass, TheChannelGainsReachTheHostEveryFiftyMilliseconds) {
  UlvandorMixRig rig(2);
  Set(*rig.mixer, kWriteAutomation, 1);
  auto tracks = std::vector<std::vector<double>>{product_signals::Tone(2400, 1000, 0.3), std::vector<double>(2400)};
  rig.mixer->ClearCalls();
  for (int period = 0; period < 6; ++period) {
    // 50 ms of audio, then the host's tick.
    for (int b = 0; b < 5; ++b) {
      std::vector<std::vector<double>> slice;
      for (const auto& t : tracks) slice.emplace_back(t.begin() + b * 480, t.begin() + (b + 1) * 480);
      rig.Run(slice, 480);
    }
    rig.mixer->HelperThreadTick();
    for (int k = 0; k < 2; ++k) {
      const std::vector<double> heard = rig.mixer->SentValues(kFirstStrengthOutput + k);
      ASSERT_EQ(heard.size(), size_t(period + 1));
      const double gain = rig.mixer->ChannelGain(k);
      EXPECT_NEAR(rig.mixer->ParameterAt(kFirstStrengthOutput + k)->NormalizedToPlain(heard.back()),
                  gain > 6.309e-8 ? 20 * std::log10(gain) : -144, 0.01);
    }
    EXPECT_TRUE(rig.mixer->SentValues(kFirstStrengthOutput + 2).empty());
  }
  // The silent channel has closed.
  EXPECT_DOUBLE_EQ(rig.mixer->ParameterAt(kFirstStrengthOutput + 1)->value, -144);
  EXPECT_GT(rig.mixer->ParameterAt(kFirstStrengthOutput)->value, -3);
}

// A reset at the same rate and block size keeps every envelope; a new rate sets up anew.
TEST_F(UlvandorClass, AResetAtTheSameRateKeepsTheEnvelopes) {
  Set(*plugin, ChannelParameterIndex(0, kBypassOffset), 1);
  const std::vector<double> x = product_signals::Tone(9600, 1000, 0.3);
  product_signals::RunBlocks(*plugin, {x, x}, 2, 512);
  const double gain = plugin->ChannelGain(0);
  ASSERT_GT(gain, 0.1);
  plugin->IFxWrapper::Setup(48000, 512);
  EXPECT_EQ(plugin->ChannelGain(0), gain);
  // A new rate starts again from the shares of equally loud channels.
  plugin->IFxWrapper::Setup(96000, 512);
  EXPECT_EQ(plugin->ChannelGain(0), 1.0 / 8);
  EXPECT_EQ(plugin->DelayLine(3, 1).Capacity(), 288000);
}

}  // namespace
