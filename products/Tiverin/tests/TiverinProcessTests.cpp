// Tiverin's signal path measured with signals: the input itself while every band passes, the
// bands' crossovers and slopes and their flat sum, every row of the mode and monitor tables with
// tones in known bands, the routing to the output pairs in each layout, the outputs nothing is
// routed to, the dim's fade, mono, and what no host input may leave behind.
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "products/Tiverin/tests/TiverinTesting.h"

namespace {

using namespace tiverin;
using namespace product_signals;

constexpr double kRate = 48000;
constexpr double kStale = 7.0;  // what the host's buffers held before the block

Channels RunOverStale(RecordingWrapper& plugin, const Channels& inputs, int outputs, int block, size_t frames) {
  return RunBlocksOver(plugin, inputs, outputs, block, frames, kStale);
}

class TiverinProcess : public TiverinTest {
 public:
  TiverinPtr Made(double rate = kRate) {
    TiverinPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, 512);
    return plugin;
  }
};

// With every band passing, outside MultiChannel, the output is the input itself, not the sum of
// its bands, in every processing mode and at any block length; the volume scales it.
TEST_F(TiverinProcess, EveryBandPassingIsTheInputBitForBit) {
  const Channels in = {Noise(3000, 1), Noise(3000, 2)};
  for (int mode = kStereo; mode <= kSideDiff; ++mode) {
    for (int block : {1, 37, 512}) {
      TiverinPtr plugin = Made();
      Set(*plugin, kProcessingMode, mode);
      Set(*plugin, kFilterSlope, mode % 2);
      const Channels out = RunBlocks(*plugin, in, 2, block);
      EXPECT_EQ(out, in) << "mode " << mode << ", blocks of " << block;
    }
  }
  TiverinPtr plugin = Made();
  Set(*plugin, kOutputVolume, 6);
  const Channels out = RunBlocks(*plugin, in, 2, 512);
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < in[c].size(); ++i) ASSERT_NEAR(out[c][i], in[c][i] * std::pow(10.0, 0.3), 1e-15) << i;
}

// The band bypass passes the input to the first pair in every mode, also with bands muted; in
// MultiChannel the other pairs carry silence, not what the host's buffers held.
TEST_F(TiverinProcess, TheBandBypassIsTheInputOnTheFirstPairAndSilenceOnTheOthers) {
  const Channels in = {Noise(2048, 3), Noise(2048, 4)};
  for (int mode = kStereo; mode <= kMultiChannel; ++mode) {
    TiverinPtr plugin = Made();
    Set(*plugin, kProcessingMode, mode);
    Set(*plugin, kLFMute, 1);
    Set(*plugin, kHMFSolo, 1);
    Set(*plugin, kByPass, 1);
    const Channels out = RunOverStale(*plugin, in, 8, 512, 2048);
    EXPECT_EQ(out[0], in[0]) << "mode " << mode;
    EXPECT_EQ(out[1], in[1]) << "mode " << mode;
    for (size_t c = 2; c < 8; ++c) EXPECT_EQ(out[c], std::vector<double>(2048, 0.0)) << "mode " << mode << ", output " << c;
  }
}

// Every output the host gave is written: silence without a connected input, and on the outputs
// past the first pair outside MultiChannel.
TEST_F(TiverinProcess, OutputsThatCarryNothingAreSilence) {
  TiverinPtr plugin = Made();
  const Channels silence(8, std::vector<double>(1024, 0.0));
  EXPECT_EQ(RunOverStale(*plugin, {}, 8, 512, 1024), silence);
  Set(*plugin, kLFMute, 1);
  const Channels out = RunOverStale(*plugin, {Noise(1024, 5), Noise(1024, 6)}, 8, 512, 1024);
  EXPECT_GT(MaxAbs(out[0]), 0.1);
  for (size_t c = 2; c < 8; ++c) EXPECT_EQ(out[c], silence[c]) << c;
}

// The split in the middle of each band and at each crossover, measured on the impulse response
// of each band soloed: -6.02 dB at the band's crossovers (the neighbouring splits take up to
// 0.11 dB more), and far from the others 24 or 48 dB per octave; the five bands sum flat.
TEST_F(TiverinProcess, EachBandMeetsItsNeighboursAtMinusSixDecibelsAndTheBandsSumFlat) {
  constexpr size_t kLength = 32768;
  const double splits[4] = {200, 700, 2500, 8000};
  auto response = [&](int slope, int band, int routedAll, const double (&f)[4]) {
    TiverinPtr plugin = Made();
    Set(*plugin, kFilterSlope, slope);
    for (int k = 0; k < 4; ++k) Set(*plugin, kXOver1Freq + k, f[k]);
    if (routedAll) Set(*plugin, kProcessingMode, kMultiChannel);
    else Set(*plugin, kLFSolo + band, 1);
    const std::vector<double> impulse = Impulse(kLength, 0, 1.0);
    return RunBlocks(*plugin, {impulse, impulse}, 2, 512)[0];
  };
  for (int slope : {0, 1}) {
    SCOPED_TRACE(slope ? "48 dB/Oct" : "24 dB/Oct");
    for (int band = 0; band < kBands; ++band) {
      const std::vector<double> h = response(slope, band, 0, splits);
      if (band > 0) {
        EXPECT_NEAR(ResponseDb(h, 0, kLength, splits[band - 1], kRate), -6.02, 0.12) << band;
      }
      if (band < 4) {
        EXPECT_NEAR(ResponseDb(h, 0, kLength, splits[band], kRate), -6.02, 0.12) << band;
      }
    }
    // One split alone (the others at the top): an octave further from it, 24 or 48 dB lower
    // (a little more above it, where the sections' frequency warping starts to show).
    const double alone[4] = {250, 22000, 22000, 22000};
    const double perOctave = 24.08 * (slope + 1);
    const std::vector<double> low = response(slope, 0, 0, alone), high = response(slope, 1, 0, alone);
    EXPECT_NEAR(ResponseDb(low, 0, kLength, 1000, kRate) - ResponseDb(low, 0, kLength, 2000, kRate), perOctave,
                0.1 + 0.01 * perOctave);
    EXPECT_NEAR(ResponseDb(high, 0, kLength, 62.5, kRate) - ResponseDb(high, 0, kLength, 31.25, kRate), perOctave,
                0.1);
    // Every band to the first pair: their sum, an all-pass of the input.
    const std::vector<double> sum = response(slope, 0, 1, splits);
    for (int i = 0; i < 30; ++i) {
      const double f = 20 * std::pow(1000.0, i / 29.0);
      EXPECT_NEAR(ResponseDb(sum, 0, kLength, f, kRate), 0, 0.01) << f << " Hz";
    }
  }
}

// Tones known to lie in LF (48 Hz) and HF (16 kHz), at 48 dB per octave, left and right of
// different levels; the amplitudes each output carries of each tone, for every row of the
// processing modes' and the monitor's tables.
TEST_F(TiverinProcess, TheModeAndMonitorTablesWithTonesInKnownBands) {
  constexpr size_t kFrames = 24000, kFrom = 12000;
  const Channels in = {Sum(Tone(kFrames, 48, 0.4), Tone(kFrames, 16000, 0.2)),
                       Sum(Tone(kFrames, 48, 0.1), Tone(kFrames, 16000, 0.3))};
  enum Relation { kNone, kOpposite, kSame };
  const struct Row {
    const char* what;
    int mode;
    int mutes, solos;  // band bits, LF = 1
    int monitor, centre;
    double left48, left16k, right48, right16k;
    Relation relation;
  } rows[] = {
      {"stereo, LF muted", kStereo, 1, 0, 0, 0, 0, 0.2, 0, 0.3, kNone},
      {"left, LF muted", kLeft, 1, 0, 0, 0, 0, 0.2, 0.1, 0.3, kNone},
      {"right, LF muted", kRight, 1, 0, 0, 0, 0.4, 0.2, 0, 0.3, kNone},
      {"mid, LF muted", kMidSum, 1, 0, 0, 0, 0.15, 0.2, 0.15, 0.3, kNone},
      {"side, LF muted", kSideDiff, 1, 0, 0, 0, 0.25, 0.2, 0.25, 0.3, kNone},
      {"mid, all but LF muted", kMidSum, 30, 0, 0, 0, 0.4, 0.05, 0.1, 0.05, kNone},
      {"LF solo wins over HF mute", kStereo, 16, 1, 0, 0, 0.4, 0, 0.1, 0, kNone},
      {"monitor left", kStereo, 2, 0, 1, 0, 0.4, 0.2, 0, 0, kNone},
      {"monitor left, centred", kStereo, 2, 0, 1, 1, 0.4, 0.2, 0.4, 0.2, kSame},
      {"monitor right", kStereo, 2, 0, 2, 0, 0, 0, 0.1, 0.3, kNone},
      {"monitor right, centred", kStereo, 2, 0, 2, 1, 0.1, 0.3, 0.1, 0.3, kSame},
      {"monitor mid", kStereo, 2, 0, 3, 0, 0.25, 0.25, 0.25, 0.25, kSame},
      {"monitor side", kStereo, 2, 0, 4, 0, 0.15, 0.05, 0.15, 0.05, kOpposite},
      {"monitor side, centred", kStereo, 2, 0, 4, 1, 0.15, 0.05, 0.15, 0.05, kSame},
      {"every band passing, monitor mid", kStereo, 0, 0, 3, 0, 0.25, 0.25, 0.25, 0.25, kSame},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TiverinPtr plugin = Made();
    Set(*plugin, kFilterSlope, 1);
    Set(*plugin, kProcessingMode, row.mode);
    for (int k = 0; k < kBands; ++k) {
      Set(*plugin, kLFMute + k, row.mutes >> k & 1);
      Set(*plugin, kLFSolo + k, row.solos >> k & 1);
    }
    Set(*plugin, kMonitorMode, row.monitor);
    Set(*plugin, kMonitorCenter, row.centre);
    const Channels out = RunBlocks(*plugin, in, 2, 512);
    EXPECT_NEAR(Amplitude(out[0], kFrom, 48), row.left48, 2e-3);
    EXPECT_NEAR(Amplitude(out[0], kFrom, 16000), row.left16k, 2e-3);
    EXPECT_NEAR(Amplitude(out[1], kFrom, 48), row.right48, 2e-3);
    EXPECT_NEAR(Amplitude(out[1], kFrom, 16000), row.right16k, 2e-3);
    for (size_t i = 0; i < kFrames && row.relation != kNone; ++i)
      ASSERT_EQ(out[1][i], row.relation == kSame ? out[0][i] : -out[0][i]) << i;
  }
}

// MultiChannel sends each band to the pair its route names, in the layouts 2-4 to 2-8: a tone
// in the middle of each band comes out of its pair alone; a band routed past the last output is
// not heard; a muted band is heard nowhere; every route at "CH 1-2" puts the sum on the first
// pair and silence on the others.
TEST_F(TiverinProcess, MultiChannelSendsEachBandToItsPair) {
  constexpr size_t kFrames = 24000, kFrom = 12000;
  const double tones[kBands] = {48, 376, 1320, 4472, 16000};  // whole cycles in the measured part
  std::vector<double> mix(kFrames, 0.0);
  for (double f : tones) mix = Sum(mix, Tone(kFrames, f, 0.1));
  std::vector<double> half(mix);
  for (double& v : half) v *= 0.5;
  const Channels in = {mix, half};
  for (int outputs : {4, 6, 8}) {
    for (bool mutedMF : {false, true}) {
      SCOPED_TRACE(::testing::Message() << outputs << " outputs" << (mutedMF ? ", MF muted" : ""));
      TiverinPtr plugin = Made();
      Set(*plugin, kFilterSlope, 1);
      Set(*plugin, kProcessingMode, kMultiChannel);
      for (int k = 0; k < kBands; ++k) Set(*plugin, kChRoute1 + k, k);
      Set(*plugin, kMFMute, mutedMF ? 1 : 0);
      const Channels out = RunOverStale(*plugin, in, outputs, 512, kFrames);
      for (int pair = 0; 2 * pair < outputs; ++pair) {
        for (int k = 0; k < kBands; ++k) {
          const double expected = k == pair && !(mutedMF && k == 2) ? 0.1 : 0.0;
          EXPECT_NEAR(Amplitude(out[size_t(2 * pair)], kFrom, tones[k]), expected, 3e-3) << pair << " " << k;
          EXPECT_NEAR(Amplitude(out[size_t(2 * pair + 1)], kFrom, tones[k]), expected / 2, 3e-3) << pair << " " << k;
        }
      }
    }
  }
  TiverinPtr plugin = Made();
  Set(*plugin, kProcessingMode, kMultiChannel);
  const Channels out = RunOverStale(*plugin, in, 8, 512, kFrames);
  for (double f : tones) EXPECT_NEAR(Amplitude(out[0], kFrom, f), 0.1, 1e-3) << f;
  for (size_t c = 2; c < 8; ++c) EXPECT_EQ(out[c], std::vector<double>(kFrames, 0.0)) << c;
}

// -18 dB is a factor of 0.126, reached in a straight line over one second at whatever rate the
// host runs; turned off or on again in the middle of a fade, the gain goes the other way from
// where it is; a new level while the dim is off starts nothing.
TEST_F(TiverinProcess, TheDimFadesInOneSecondAtEveryRateAndTurnsBackFromWhereItIs) {
  const double target = std::pow(10.0, -18.0 / 20);
  auto ones = [](size_t n) { return Channels(2, std::vector<double>(n, 1.0)); };
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    SCOPED_TRACE(rate);
    const size_t second = size_t(rate);
    TiverinPtr plugin = Made(rate);
    Set(*plugin, kDimVal, -30);
    EXPECT_EQ(RunBlocks(*plugin, ones(1000), 2, 512), ones(1000));
    Set(*plugin, kDimVal, -18);
    Set(*plugin, kDimOffOn, 1);
    const std::vector<double> fall = RunBlocks(*plugin, ones(second + 64), 2, 512)[0];
    for (size_t n : {size_t(0), second / 4, second / 2, second - 2})
      EXPECT_NEAR(fall[n], 1 + (target - 1) * double(n + 1) / rate, 1e-9) << n;
    EXPECT_NEAR(fall[second - 1], target, 1e-9);
    EXPECT_EQ(fall.back(), target);
    Set(*plugin, kDimOffOn, 0);
    const double from = RunBlocks(*plugin, ones(second / 4), 2, 512)[0].back();
    EXPECT_NEAR(from, target + (1 - target) * double(second / 4) / rate, 1e-9);
    Set(*plugin, kDimOffOn, 1);
    const std::vector<double> again = RunBlocks(*plugin, ones(second), 2, 512)[0];
    EXPECT_NEAR(again[0], from + (target - from) / rate, 1e-12);
    EXPECT_NEAR(again[second - 1], target, 1e-9);
  }
}

// A host's restart starts every band from silence with its design kept, and a dim fading when
// it came is at its level: afterwards the output is a fresh instance's with the same settings.
TEST_F(TiverinProcess, ARestartIsAFreshInstanceWithTheSameSettings) {
  const std::pair<int, double> settings[] = {{kFilterSlope, 1},   {kProcessingMode, kMidSum}, {kXOver2Freq, 1000},
                                             {kHMFMute, 1},       {kDimOffOn, 1},             {kDimVal, -9},
                                             {kMonitorMode, 4}};
  TiverinPtr played = Made(), fresh = Made();
  for (const auto& [index, plain] : settings) Set(*played, index, plain);
  RunBlocks(*played, {Noise(24000, 12, 0.9), Noise(24000, 13, 0.9)}, 2, 512);
  // What every wrapper does as the host switches processing on again.
  played->SetActive(false);
  played->SetActive(true);
  played->StartFromSilence();
  // Before its first block nothing was heard: the fresh instance's dim is at its level at once.
  for (const auto& [index, plain] : settings) Set(*fresh, index, plain);
  const Channels in = {Noise(4096, 14), Noise(4096, 15)};
  EXPECT_EQ(RunBlocks(*played, in, 2, 512), RunBlocks(*fresh, in, 2, 512));
}

// A mono output is the average of the two inputs; a mono input feeds both banks.
TEST_F(TiverinProcess, AMonoOutputIsTheAverage) {
  const std::vector<double> l = Noise(2048, 7), r = Noise(2048, 8);
  TiverinPtr plugin = Made();
  const Channels mono = RunBlocks(*plugin, {l, r}, 1, 512);
  for (size_t i = 0; i < l.size(); ++i) ASSERT_EQ(mono[0][i], (l[i] + r[i]) / 2) << i;
  EXPECT_EQ(RunBlocks(*plugin, {l}, 1, 512)[0], l);
  Set(*plugin, kLFMute, 1);
  const Channels stereoFromMono = RunBlocks(*plugin, {l}, 2, 512);
  EXPECT_EQ(stereoFromMono[0], stereoFromMono[1]);
}

// A NaN or an infinity from the host is heard as silence and leaves the filters as they were;
// every parameter random on every block at the host rates, blocks of 1 to 8192 frames, gives
// numbers only.
TEST_F(TiverinProcess, NoHostInputLeavesAnythingButNumbers) {
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
    TiverinPtr plugin = Made();
    Set(*plugin, kLFMute, 1);
    std::vector<double> l = Noise(4096, 9), r = Noise(4096, 10);
    TiverinPtr reference = Made();
    Set(*reference, kLFMute, 1);
    l[100] = bad;
    const Channels out = RunBlocks(*plugin, {l, r}, 2, 512);
    l[100] = 0;
    const Channels expected = RunBlocks(*reference, {l, r}, 2, 512);
    for (size_t c = 0; c < 2; ++c) {
      for (size_t i = 0; i < l.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out[c][i])) << bad << " " << i;
        // Held to 400 dB over full scale, a huge sample rings through the bands like any other.
        if (!std::isfinite(bad)) {
          ASSERT_EQ(out[c][i], expected[c][i]) << bad << " " << i;
        }
      }
    }
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (double rate : {22050.0, 44100.0, 96000.0, 192000.0}) {
    TiverinPtr plugin = Made(rate);
    const int blocks[] = {1, 7, 64, 512, 4096, 8192};
    for (int b = 0; b < 60; ++b) {
      for (int p = 0; p < kPlaceholder; ++p) plugin->SetParameterFromHost(p, unit(random) < 0.3 ? double(b % 2) : unit(random));
      const int n = blocks[b % 6];
      const Channels out = RunBlocks(*plugin, {Noise(size_t(n), b, 1.0), Noise(size_t(n), b + 1, 1.0)}, 8, n);
      for (const auto& channel : out)
        for (double v : channel) ASSERT_TRUE(std::isfinite(v)) << rate << " block " << b;
    }
  }
}

}  // namespace
