// The signal path: the latency against an impulse, bypass under the limiter (the input delayed by
// the latency, switched without a step), the limiter off, "Mono Off/On", blocks of any length,
// non-finite input, the measurement across a new block size and rate, and the transport's and
// the one host's restarts of a synchronised measurement.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "products/Gantrel/tests/GantrelTesting.h"

namespace {

using namespace gantrel;
using namespace product_signals;

class GantrelProcess : public GantrelTest {};

// An impulse leaves exactly the reported latency late at every rate, in both channels, however
// the blocks are cut; with the limiter off it passes at once, times the match gain.
TEST_F(GantrelProcess, AnImpulseLeavesAtTheReportedLatency) {
  for (double rate : {22050.0, 48000.0, 96000.0, 192000.0}) {
    for (int block : {1, 100, 512}) {
      SCOPED_TRACE(testing::Message() << rate << " " << block);
      GantrelPtr plugin = MakeAt(rate, block);
      const std::vector<double> impulse = Impulse(4096, 300);
      Channels out = RunBlocks(*plugin, {impulse, impulse}, 2, block);
      const int latency = plugin->latency.load();
      EXPECT_EQ(latency, plugin->limiter.LatencySamples());
      EXPECT_EQ(PeakIndex(out[0]), size_t(300 + latency));
      EXPECT_NEAR(out[1][size_t(300 + latency)], 0.5, 1e-9);

      Set(*plugin, kLimiter, 0);
      Set(*plugin, kMatchGain, -6);
      out = RunBlocks(*plugin, {impulse, impulse}, 2, block);
      EXPECT_EQ(plugin->latency.load(), 0);
      EXPECT_EQ(PeakIndex(out[1]), 300u);
      EXPECT_NEAR(out[0][300], 0.5 * Linear(-6), 1e-9);
    }
  }
}

// Bypass under the limiter gives the input delayed by the latency, exactly, whatever the gain;
// switching it on and off in the middle of a tone makes no step (the rings ran all along).
TEST_F(GantrelProcess, BypassKeepsTheLatencyAndSwitchesWithoutAStep) {
  GantrelPtr plugin = MakeAt(48000, 256);
  Set(*plugin, kMatchGain, 0);
  const std::vector<double> noise = Noise(9600, 7, 0.2);
  Set(*plugin, kBypass, 1);
  Set(*plugin, kMatchGain, 12);
  const int latency = plugin->latency.load();
  Channels out = RunBlocks(*plugin, {noise, noise}, 2, 256);
  for (size_t i = size_t(latency); i < noise.size(); ++i) {
    ASSERT_EQ(out[0][i], noise[i - size_t(latency)]) << i;
    ASSERT_EQ(out[1][i], noise[i - size_t(latency)]) << i;
  }

  // A quiet tone the limiter leaves alone: the output is the delayed tone before, during and
  // after bypass, so no sample steps further than the tone does.
  GantrelPtr switching = MakeAt(48000, 256);
  const std::vector<double> tone = Tone(256 * 180, 440, 0.3);
  std::vector<double> left;
  for (size_t start = 0; start < tone.size(); start += 256) {
    if (start == 256 * 60) Set(*switching, kBypass, 1);
    if (start == 256 * 120) Set(*switching, kBypass, 0);
    const std::vector<double> piece(tone.begin() + long(start), tone.begin() + long(start + 256));
    const Channels o = RunBlocks(*switching, {piece, piece}, 2, 256);
    left.insert(left.end(), o[0].begin(), o[0].end());
  }
  for (size_t i = size_t(latency); i < left.size(); ++i) ASSERT_NEAR(left[i], tone[i - size_t(latency)], 1e-6) << i;
}

// "Mono Off/On" on: the right channel still passes, as loud as before, but the meters hear the
// left alone (here silence, so nothing is measured).
TEST_F(GantrelProcess, MonoPassesTheRightChannelUnmeasured) {
  for (int mono : {0, 1}) {
    GantrelPtr plugin = MakeAt(48000);
    Set(*plugin, kMono, mono);
    Set(*plugin, kMatchGain, -6);
    const std::vector<double> silence(96000, 0.0), tone = Tone(96000, 1000, 0.2);
    const Channels out = RunBlocks(*plugin, {silence, tone}, 2, 512);
    EXPECT_NEAR(Amplitude(out[1], 48000, 1000), 0.2 * Linear(-6), 1e-3) << mono;
    const GantrelReadouts r = Readouts(*plugin);
    if (mono) {
      EXPECT_FALSE(r.loudnessMeasured);
      EXPECT_STREQ(r.loudnessText, "--- ");
    } else {
      EXPECT_TRUE(r.loudnessMeasured);
      // A 1 kHz sine in one channel reads its mean square: 20 log10(a) - 3.01 LUFS.
      EXPECT_NEAR(r.loudness, Db(0.2 * Linear(-6)) - 3.01, 0.5);
    }
  }
}

// One mono layout: the input passes to the one output, measured as one channel.
TEST_F(GantrelProcess, AMonoLayoutPassesAndMeasuresItsOneChannel) {
  GantrelPtr plugin = MakeAt(48000);
  const std::vector<double> tone = Tone(96000, 1000, 0.1);
  const Channels out = RunBlocks(*plugin, {tone}, 1, 512);
  EXPECT_NEAR(Amplitude(out[0], 48000, 1000), 0.1, 1e-3);
  const GantrelReadouts r = Readouts(*plugin);
  EXPECT_NEAR(r.loudness, Db(0.1) - 3.01, 0.5);
}

// Cut into blocks of any length the output is that of one long block.
TEST_F(GantrelProcess, BlocksOfAnyLengthEqualOneLongBlock) {
  const std::vector<double> noise = Noise(20000, 3, 0.9);
  GantrelPtr whole = MakeAt(48000, 20000);
  Set(*whole, kMatchGain, 6);
  const Channels reference = RunBlocks(*whole, {noise, noise}, 2, 20000);
  for (int block : {1, 37, 8192}) {
    GantrelPtr plugin = MakeAt(48000, block);
    Set(*plugin, kMatchGain, 6);
    const Channels out = RunBlocks(*plugin, {noise, noise}, 2, block);
    for (size_t i = 0; i < noise.size(); ++i) ASSERT_EQ(out[0][i], reference[0][i]) << block << " " << i;
  }
}

// One sample that is not finite does not stick: the output is finite throughout and the tone
// comes back at its level.
TEST_F(GantrelProcess, ANonFiniteInputSampleDoesNotStick) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    for (int limiterOn : {0, 1}) {
      GantrelPtr plugin = MakeAt(48000);
      Set(*plugin, kLimiter, limiterOn);
      std::vector<double> tone = Tone(48000, 1000, 0.1);
      Channels in{tone, tone};
      in[0][1000] = bad;
      const Channels out = RunBlocks(*plugin, in, 2, 512);
      for (const auto& c : out)
        for (double v : c) ASSERT_TRUE(std::isfinite(v)) << bad << " " << limiterOn;
      EXPECT_NEAR(Amplitude(out[0], 24000, 1000), 0.1, 1e-3) << bad << " " << limiterOn;
      const GantrelReadouts r = Readouts(*plugin);
      EXPECT_TRUE(std::isfinite(r.loudness));
      EXPECT_TRUE(std::isfinite(r.truePeak));
    }
  }
}

// A new block size keeps what was measured; a new rate sets the meters up again, empty.
TEST_F(GantrelProcess, ABlockSizeChangeKeepsTheMeasurementAndANewRateStartsAgain) {
  GantrelPtr plugin = MakeAt(48000, 512);
  const std::vector<double> tone = Tone(96000, 1000, 0.1);
  RunBlocks(*plugin, {tone, tone}, 2, 512);
  ASSERT_TRUE(plugin->ebuMeter.HasIntegratedLoudness());
  const double before = plugin->ModeReading().value;
  plugin->IFxWrapper::Setup(48000, 1024);
  EXPECT_TRUE(plugin->ModeReading().Valid());
  EXPECT_EQ(plugin->ModeReading().value, before);
  plugin->IFxWrapper::Setup(44100, 1024);
  EXPECT_FALSE(plugin->ModeReading().measured);
}

// With "Sync Off/On" on, the meters measure while the host plays and start again when it starts;
// stopped, the loudness stands. Off, they measure whatever the transport does.
TEST_F(GantrelProcess, SyncMeasuresWhileTheHostPlays) {
  for (int sync : {1, 0}) {
    SCOPED_TRACE(sync);
    GantrelPtr plugin = MakeAt(48000);
    Set(*plugin, kSync, sync);
    // Without the limiter's look-ahead the output after the start holds nothing of before it.
    Set(*plugin, kLimiter, 0);
    plugin->hostHasTransport = true;
    plugin->hostTransport = {120.0, 0, 0, 0, 0, 0, 4, 4, false, false};
    const std::vector<double> loud = Tone(48000, 1000, 0.5), quiet = Tone(4 * 48000, 1000, 0.05);
    RunBlocks(*plugin, {loud, loud}, 2, 512);
    EXPECT_EQ(plugin->ModeReading().measured, sync == 0);
    plugin->hostTransport.playing = true;
    RunBlocks(*plugin, {quiet, quiet}, 2, 512);
    // Started, the synchronised meter heard only the quiet part.
    if (sync) {
      EXPECT_NEAR(plugin->ModeReading().value, Db(0.05), 0.3);
    }
    plugin->hostTransport.playing = false;
    const double standing = plugin->ModeReading().value;
    RunBlocks(*plugin, {loud, loud}, 2, 512);
    if (sync) {
      EXPECT_EQ(plugin->ModeReading().value, standing);
    }
  }
}

// In the one host whose activation restarts a synchronised measurement, activation does; in
// others, or without sync, the measurement stands.
TEST_F(GantrelProcess, ActivationRestartsTheMeasurementInOneHostWithSync) {
  struct Case {
    const char* host;
    int sync;
    bool restarts;
  } cases[] = {{"WaveLab", 1, true}, {"WaveLab", 0, false}, {"Cubase", 1, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.host);
    GantrelPtr plugin = MakeAt(48000);
    plugin->SetHost(k.host, 0);
    Set(*plugin, kSync, k.sync);
    const std::vector<double> tone = Tone(48000, 1000, 0.1);
    RunBlocks(*plugin, {tone, tone}, 2, 512);
    ASSERT_TRUE(plugin->ModeReading().measured);
    plugin->SetActive(false);
    plugin->SetActive(true);
    EXPECT_EQ(plugin->ModeReading().measured, !k.restarts);
  }
}

}  // namespace
