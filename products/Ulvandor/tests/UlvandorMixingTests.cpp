// The mixing engine on signals: senders hand their tracks to an "Ext. Mixer", whose channel gains
// and output are measured once they have settled.
#include <cmath>
#include <vector>

#include "products/Ulvandor/tests/UlvandorRig.h"

namespace {

using namespace ulvandor;
using product_signals::Set;
using product_signals::Tone;

class UlvandorMixing : public UlvandorTest {};

constexpr size_t kSettle = 24576;  // 0.5 s

std::vector<std::vector<double>> Tones(const std::vector<double>& amplitudes) {
  std::vector<std::vector<double>> tracks;
  for (size_t k = 0; k < amplitudes.size(); ++k) tracks.push_back(Tone(kSettle, 700 + 100 * double(k), amplitudes[k]));
  return tracks;
}

std::vector<double> Gains(const UlvandorMixRig& rig, int channels) {
  std::vector<double> g;
  for (int k = 0; k < channels; ++k) g.push_back(rig.mixer->ChannelGain(k));
  return g;
}

// The four modes' shares: what each channel gets once the levels have settled.
TEST_F(UlvandorMixing, EachModeSharesTheGainAsItsRuleSays) {
  struct Case {
    const char* name;
    int mode;
    double strength;
    std::vector<double> amplitudes;
    std::vector<double> gains;
    double tolerance;
  } cases[] = {
      {"one open channel", kMixAutoBalanced, 0, {0.3, 0, 0}, {1, 0, 0}, 1e-3},
      {"two equal, balanced", kMixAutoBalanced, 0, {0.3, 0.3, 0}, {0.5, 0.5, 0}, 0.01},
      {"two equal, auto", kMixAuto, 0, {0.3, 0.3, 0}, {1, 1, 0}, 0.01},
      {"gate per channel", kMixOff, 0, {0.3, 0.01, 0}, {1, 1, 0}, 1e-3},
      {"strength -1 shares evenly", kMixAutoBalanced, -1, {0.4, 0.1, 0.2}, {0.37, 0.32, 0.34}, 0.03},
      {"strength +1 to the loudest", kMixAutoBalanced, 1, {0.4, 0.1, 0.2}, {1, 0, 0}, 0.01},
      {"prio ties to the higher", kMixPriority, 0, {0.3, 0.3, 0.1}, {0, 1, 0}, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UlvandorMixRig rig(3);
    Set(*rig.mixer, kMixMode, c.mode);
    Set(*rig.mixer, kBalanceStrength, c.strength);
    rig.Run(Tones(c.amplitudes), kSettle);
    const std::vector<double> g = Gains(rig, 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(g[k], c.gains[k], c.tolerance) << "channel " << k + 1;
  }
}

// "Auto Bal." keeps the mix's total gain: once settled the open gains add up to 1 at every block.
TEST_F(UlvandorMixing, BalancedGainsSumToOneOnceSettled) {
  UlvandorMixRig rig(4);
  auto tracks = Tones({0.3, 0.2, 0.05, 0.1});
  rig.Run(tracks, kSettle);
  for (int block = 0; block < 8; ++block) {
    rig.Run(tracks, UlvandorMixRig::kBlock);
    EXPECT_NEAR(rig.GainSum(), 1.0, 2e-3);
  }
}

// In "Prio" every channel below the count competes: channel 12 of twelve can win.
TEST_F(UlvandorMixing, PriorityOpensTheLoudestOfAllChannels) {
  UlvandorMixRig rig(12);
  Set(*rig.mixer, kMixMode, kMixPriority);
  std::vector<double> amplitudes(12, 0.05);
  amplitudes[11] = 0.3;
  rig.Run(Tones(amplitudes), kSettle);
  EXPECT_NEAR(rig.mixer->ChannelGain(11), 1, 1e-3);
  EXPECT_NEAR(rig.GainSum(), 1, 1e-3);
}

// A bypassed channel passes at unity whatever the others do; the rest share without it.
TEST_F(UlvandorMixing, ABypassedChannelPassesAtUnity) {
  UlvandorMixRig rig(2);
  Set(*rig.mixer, ChannelParameterIndex(1, kBypassOffset), 1);
  auto tracks = Tones({0.3, 0.1});
  rig.Run(tracks, kSettle);
  EXPECT_NEAR(rig.mixer->ChannelGain(0), 1, 1e-3);
  EXPECT_NEAR(rig.mixer->ChannelGain(1), 1, 1e-3);
  // Channel 2 alone, bypassed: the output is its track (the mixer hears the senders' block of
  // this cycle).
  Set(*rig.mixer, ChannelParameterIndex(0, kMuteOffset), 1);
  rig.Run(tracks, kSettle);
  const auto out = rig.Run(tracks, 4096);
  for (size_t i = 0; i < 4096; i += 97) EXPECT_NEAR(out[0][i], tracks[1][i], 1e-6) << i;
}

// The moderator, above the gate with its attenuation at "-INF", closes every other channel and
// stays open itself. It comes from a loaded state, whose switches show it.
TEST_F(UlvandorMixing, AnActiveModeratorAtInfiniteAttenuationClosesTheOthers) {
  UlvandorMixRig rig(3);
  UlvandorPtr source = Make();
  source->ParameterAt(ChannelParameterIndex(1, kModOffset))->value = 1;
  source->ParameterAt(kModeratorAttDb)->value = -24;
  source->ParameterAt(kPluginMode)->value = kExtMixer;
  source->ParameterAt(kChannelCount)->value = 2;
  source->ParameterAt(kAttack)->value = 0.01;
  source->ParameterAt(kRelease)->value = 0.01;
  const Bytes chunk(Chunk(*source));
  ASSERT_EQ(rig.mixer->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(rig.mixer->settings.moderatorChannel, 2);
  rig.Run(Tones({0.3, 0.05, 0.3}), kSettle);
  const std::vector<double> g = Gains(rig, 3);
  EXPECT_NEAR(g[0], 0, 1e-3);
  EXPECT_NEAR(g[1], 1, 1e-3);
  EXPECT_NEAR(g[2], 0, 1e-3);
}

// Below the gate a channel closes with the release; the count limits which channels mix.
TEST_F(UlvandorMixing, SilenceClosesEveryChannelAndTheCountLimitsTheMix) {
  UlvandorMixRig rig(3);
  Set(*rig.mixer, kNoiseGateDb, -40);
  rig.Run(Tones({0.3, 0.3, 0.3}), kSettle);
  EXPECT_NEAR(rig.GainSum(), 1, 1e-3);
  rig.Run(Tones({0.001, 0.001, 0.001}), kSettle);
  EXPECT_NEAR(rig.GainSum(), 0, 1e-3);
  Set(*rig.mixer, kChannelCount, 0);
  const auto out = rig.Run(Tones({0, 0.3, 0.3}), kSettle);
  EXPECT_NEAR(product_signals::MaxAbs(out[0], kSettle / 2), 0, 1e-9);
}

// Solo overrides every mute and fades the rest out within about 0.1 s; a channel's pan follows
// the law at the output.
TEST_F(UlvandorMixing, SoloOverridesMutesAndPanFollowsTheLaw) {
  UlvandorMixRig rig(2);
  Set(*rig.mixer, kMixMode, kMixOff);
  Set(*rig.mixer, ChannelParameterIndex(0, kMuteOffset), 1);
  Set(*rig.mixer, ChannelParameterIndex(0, kSoloOffset), 1);
  Set(*rig.mixer, ChannelParameterIndex(0, kPanOffset), -100);
  auto tracks = Tones({0.3, 0.3});
  rig.Run(tracks, kSettle);
  const auto out = rig.Run(tracks, kSettle);
  // The left side is channel 1 alone, 3 dB up.
  for (size_t i = kSettle / 2; i < kSettle; i += 101) EXPECT_NEAR(out[0][i], 1.41254 * tracks[0][i], 1e-5) << i;
  EXPECT_NEAR(product_signals::MaxAbs(out[1], kSettle / 2), 0, 1e-4);
}

}  // namespace
