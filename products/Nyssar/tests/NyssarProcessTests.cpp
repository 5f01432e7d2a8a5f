// Nyssar's signal path measured with signals: every stage off is the input itself; width, the
// mono-to-stereo delay, the pan laws, the pan glide, spectral panning and bass focus against
// known results; a crossover that moves keeps its low band; any block length, a restart and
// whatever a host may send.
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "products/Nyssar/tests/NyssarTesting.h"

namespace {

using namespace nyssar;
using namespace product_signals;

constexpr double kRate = 48000;

std::vector<double> Negated(const std::vector<double>& x) {
  std::vector<double> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = -x[i];
  return y;
}

// (L - R) / 2 and (L + R) / 2 of a pair.
std::vector<double> SideOf(const Channels& c) {
  std::vector<double> s(c[0].size());
  for (size_t i = 0; i < s.size(); ++i) s[i] = (c[0][i] - c[1][i]) / 2;
  return s;
}

double Db(double ratio) { return 20 * std::log10(ratio); }

class NyssarProcess : public NyssarTest {};

TEST_F(NyssarProcess, EveryStageOffIsTheInputBitForBit) {
  const Channels in = {Noise(3000, 1), Noise(3000, 2)};
  for (int block : {1, 37, 512}) {
    NyssarPtr plugin = MakePlain(kRate);
    EXPECT_EQ(RunBlocks(*plugin, in, 2, block), in) << block;
  }
}

// 0 % is the mid on both sides, 100 % the input, 200 % the mid with twice the side.
TEST_F(NyssarProcess, WidthScalesTheSideSignal) {
  const Channels in = {Noise(2048, 3), Noise(2048, 4)};
  for (double width : {0.0, 50.0, 100.0, 200.0}) {
    NyssarPtr plugin = MakePlain(kRate);
    Set(*plugin, kStereoWidth_offon, 1);
    Set(*plugin, kStereoWidthStrength_pct, width);
    const Channels out = RunBlocks(*plugin, in, 2, 512);
    for (size_t i = 0; i < in[0].size(); ++i) {
      const double mid = (in[0][i] + in[1][i]) / 2, side = (in[0][i] - in[1][i]) / 2;
      ASSERT_NEAR(out[0][i], mid + width / 100 * side, 1e-15) << width << " % at " << i;
      ASSERT_NEAR(out[1][i], mid - width / 100 * side, 1e-15) << width << " % at " << i;
    }
  }
}

// The strength at rest delays the left channel by whole samples of 1 ms times the strength.
TEST_F(NyssarProcess, MonoToStereoDelaysTheLeftChannelByTheStrengthInWholeSamples) {
  const struct {
    double rate, strength;
    size_t delay;
  } rows[] = {{48000, 20, 9}, {44100, 100, 44}, {48000, 0, 0}, {96000, 50, 48}, {22050, 100, 22}};
  const Channels in = {Noise(1000, 5), Noise(1000, 6)};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.strength << " % at " << row.rate);
    NyssarPtr plugin = MakePlain(row.rate);
    Set(*plugin, kMono2Stereo_offon, 1);
    Set(*plugin, kMono2StereoStrength_pct, row.strength);
    // Half a second of silence: the strength glides there from its default.
    const std::vector<double> silence(size_t(row.rate / 2), 0.0);
    RunBlocks(*plugin, {silence, silence}, 2, 512);
    const Channels out = RunBlocks(*plugin, in, 2, 64);
    EXPECT_EQ(out[1], in[1]);
    for (size_t i = 0; i < in[0].size(); ++i) ASSERT_EQ(out[0][i], i < row.delay ? 0.0 : in[0][i - row.delay]) << i;
  }
}

// The gains of a law at rest, from a constant input.
struct Gains {
  double left, right;
};
Gains GainsAt(int law, double position) {
  NyssarPtr plugin = NyssarTest::MakePlain(kRate);
  Set(*plugin, kPan_offon, 1);
  Set(*plugin, kPanSpeed, 0);
  Set(*plugin, kPanLaw, law);
  Set(*plugin, kPanPosition_pct, position);
  const Channels out = RunBlocks(*plugin, {std::vector<double>(64, 0.5), std::vector<double>(64, 0.5)}, 2, 64);
  return {out[0][63] / 0.5, out[1][63] / 0.5};
}

TEST_F(NyssarProcess, ThePanLaws) {
  for (int law = kLinearLaw; law <= kLawMinus6dB; ++law) {
    const Gains g = GainsAt(law, 0);
    EXPECT_NEAR(g.left, 1, 1e-12) << law;
    EXPECT_NEAR(g.right, 1, 1e-12) << law;
  }
  const struct {
    int law;
    double position, left, right;
  } rows[] = {
      {kLawMinus3dB, 100, 0, std::pow(10, 3.0 / 20)},
      {kLawMinus3dB, -100, std::pow(10, 3.0 / 20), 0},
      {kLaw0dB, 100, 0, 1},
      {kLawMinus2_5dB, -100, std::pow(10, 2.5 / 20), 0},
      {kLawMinus4_5dB, 100, 0, std::pow(10, 4.5 / 20)},
      {kLawMinus6dB, -100, std::pow(10, 6.0 / 20), 0},
      {kLinearLaw, 50, 0.25, 1},
      {kLinearLaw, -50, 1, 0.25},
      {kLinearLaw, 100, 0, 1},
      // Beyond the sides the laws go on: the squared balance rises again from 0, the far side of
      // a sine law turns negative.
      {kLinearLaw, 120, 0.04, 1},
      {kLawMinus3dB, 120, -0.2208, 1.3940},
  };
  for (const auto& row : rows) {
    const Gains g = GainsAt(row.law, row.position);
    EXPECT_NEAR(g.left, row.left, 1e-4) << row.law << " at " << row.position;
    EXPECT_NEAR(g.right, row.right, 1e-4) << row.law << " at " << row.position;
  }
  // "-3.0" keeps the power of the centre (within 0.1 dB) on the way to a side.
  for (double position : {-75.0, -25.0, 25.0, 50.0, 75.0}) {
    const Gains g = GainsAt(kLawMinus3dB, position);
    EXPECT_NEAR(10 * std::log10((g.left * g.left + g.right * g.right) / 2), 0, 0.1) << position;
  }
}

// With a pan speed of 300 ms the distance left falls tenfold in 300 ms and the gains land on the
// target's exactly; with 0 they are there at the next sample. A position set while panning is
// off is reached by gliding once it is on. The positions are set once a block has run: before,
// they are in force at once.
TEST_F(NyssarProcess, ThePanPositionGlidesAtThePanSpeed) {
  const size_t n = 96000;
  const Channels dc = {std::vector<double>(n, 0.5), std::vector<double>(n, 0.5)};
  const Channels frame = {std::vector<double>(1, 0.5), std::vector<double>(1, 0.5)};
  auto atRest = [&](double position) {
    NyssarPtr plugin = MakePlain(kRate);
    Set(*plugin, kPan_offon, 1);
    Set(*plugin, kPanSpeed, 0);
    Set(*plugin, kPanPosition_pct, position);
    return RunBlocks(*plugin, dc, 2, 512);
  };
  const Channels at90 = atRest(90), at100 = atRest(100);
  NyssarPtr plugin = MakePlain(kRate);
  Set(*plugin, kPan_offon, 1);
  RunBlocks(*plugin, frame, 2, 1);
  Set(*plugin, kPanPosition_pct, 100);
  const Channels moving = RunBlocks(*plugin, dc, 2, 512);
  EXPECT_GT(moving[0][0], 0.49);  // it starts at the centre
  EXPECT_NEAR(moving[0][14399], at90[0][0], 1e-9);
  EXPECT_NEAR(moving[1][14399], at90[1][0], 1e-9);
  EXPECT_EQ(moving[0][n - 1], at100[0][0]);
  EXPECT_EQ(moving[1][n - 1], at100[1][0]);

  Set(*plugin, kPanSpeed, 0);
  Set(*plugin, kPanPosition_pct, 90);
  const Channels jumped = RunBlocks(*plugin, {std::vector<double>(4, 0.5), std::vector<double>(4, 0.5)}, 2, 4);
  EXPECT_EQ(jumped[0][0], at90[0][0]);
  EXPECT_EQ(jumped[1][0], at90[1][0]);

  NyssarPtr off = MakePlain(kRate);
  RunBlocks(*off, frame, 2, 1);
  Set(*off, kPanPosition_pct, 100);
  RunBlocks(*off, dc, 2, 512);
  Set(*off, kPan_offon, 1);
  const Channels resumed = RunBlocks(*off, dc, 2, 512);
  EXPECT_GT(resumed[0][0], 0.49);
  EXPECT_EQ(resumed[0][n - 1], at100[0][0]);
}

TEST_F(NyssarProcess, ALawChangeAtRestMovesTheGainsAtTheNextSample) {
  NyssarPtr plugin = MakePlain(kRate);
  Set(*plugin, kPan_offon, 1);
  Set(*plugin, kPanSpeed, 0);
  Set(*plugin, kPanPosition_pct, -100);
  const Channels dc = {std::vector<double>(64, 0.5), std::vector<double>(64, 0.5)};
  EXPECT_NEAR(RunBlocks(*plugin, dc, 2, 64)[0][63], 0.5 * std::pow(10, 3.0 / 20), 1e-12);
  Set(*plugin, kPanLaw, kLawMinus6dB);
  EXPECT_NEAR(RunBlocks(*plugin, dc, 2, 64)[0][0], 0.5 * std::pow(10, 6.0 / 20), 1e-12);
}

// The side signal below 150 Hz falls as a one-pole high pass's, f / sqrt(f^2 + fc^2); high
// frequencies pass; the mid signal passes at every frequency.
TEST_F(NyssarProcess, BassFocusTakesTheSideSignalBelowItsCrossover) {
  const size_t n = 96000;
  auto sideGainDb = [&](double f) {
    NyssarPtr plugin = MakePlain(kRate);
    Set(*plugin, kBassFocus_offon, 1);
    const std::vector<double> tone = Tone(n, f, 0.5);
    const Channels out = RunBlocks(*plugin, {tone, Negated(tone)}, 2, 512);
    return Db(Amplitude(SideOf(out), n / 2, f) / 0.5);
  };
  EXPECT_NEAR(sideGainDb(20), Db(20 / std::hypot(20, 150)), 0.2);  // -17.6 dB
  EXPECT_NEAR(sideGainDb(5000), 0, 0.1);
  for (double f : {20.0, 150.0, 1000.0, 5000.0}) {
    NyssarPtr plugin = MakePlain(kRate);
    Set(*plugin, kBassFocus_offon, 1);
    const std::vector<double> tone = Tone(4800, f, 0.5);
    const Channels out = RunBlocks(*plugin, {tone, tone}, 2, 512);
    for (size_t c = 0; c < 2; ++c)
      for (size_t i = 0; i < tone.size(); ++i) ASSERT_NEAR(out[c][i], tone[i], 1e-20) << f << " Hz at " << i;
  }
}

// Panned fully right with "-3.0": below the 150 Hz crossover both sides keep their level, above
// it the left side is gone.
TEST_F(NyssarProcess, SpectralPanPansOnlyTheBandAboveItsCrossover) {
  const size_t n = 96000;
  auto levels = [&](double f) {
    NyssarPtr plugin = MakeAt(kRate);  // Pan and SpectralPan on at 150 Hz
    Set(*plugin, kPanSpeed, 0);
    Set(*plugin, kPanPosition_pct, 100);
    const std::vector<double> tone = Tone(n, f, 0.5);
    const Channels out = RunBlocks(*plugin, {tone, tone}, 2, 512);
    return Gains{Db(Amplitude(out[0], n / 2, f) / 0.5), Db(Amplitude(out[1], n / 2, f) / 0.5)};
  };
  const Gains low = levels(20), high = levels(5000);
  EXPECT_NEAR(low.left, low.right, 0.2);
  EXPECT_NEAR(low.left, 0, 0.2);
  EXPECT_NEAR(high.right, 3, 0.1);
  EXPECT_LT(high.left, -25);
}

// A crossover that glides keeps its filter's state: the band below it stays where it is while
// the corner moves from 150 to 300 Hz, in both stages (20 Hz, a period a window).
TEST_F(NyssarProcess, AGlidingCrossoverKeepsTheBandBelowIt) {
  const size_t settle = 48000, glide = 12000, period = 2400;
  const std::vector<double> tone = Tone(settle + glide, 20, 0.5);
  const std::vector<double> before(tone.begin(), tone.begin() + settle), during(tone.begin() + settle, tone.end());
  // The peaks of each period of `measure` while the crossover `index` glides.
  auto peaksWhileGliding = [&](Nyssar& plugin, int index, bool antiPhase, auto measure) {
    RunBlocks(plugin, {before, antiPhase ? Negated(before) : before}, 2, 512);
    Set(plugin, index, 300);
    const Channels out = RunBlocks(plugin, {during, antiPhase ? Negated(during) : during}, 2, 512);
    std::vector<double> peaks;
    for (size_t w = 0; w + period <= glide; w += period) {
      double peak = 0;
      for (size_t i = w; i < w + period; ++i) peak = std::max(peak, std::fabs(measure(out, i)));
      peaks.push_back(peak);
    }
    return peaks;
  };
  NyssarPtr bass = MakePlain(kRate);
  Set(*bass, kBassFocus_offon, 1);
  const auto side = [](const Channels& c, size_t i) { return (c[0][i] - c[1][i]) / 2; };
  for (double peak : peaksWhileGliding(*bass, kBassFocusXOverFreq_hz, true, side))
    EXPECT_LT(peak, 0.5 * 0.25);  // the side stays under -12 dB throughout
  NyssarPtr spectral = MakeAt(kRate);
  Set(*spectral, kPanSpeed, 0);
  Set(*spectral, kPanPosition_pct, 100);
  const auto left = [](const Channels& c, size_t i) { return c[0][i]; };
  for (double peak : peaksWhileGliding(*spectral, kSpectralPanXOverFreq_hz, false, left))
    EXPECT_GT(peak, 0.5 * 0.8);  // the left side keeps the low band
}

// Every stage on, each value gliding: blocks of any length give what one long block gives.
TEST_F(NyssarProcess, AnyBlockLengthGivesWhatOneLongBlockGives) {
  const Channels in = {Noise(12000, 7, 0.7), Noise(12000, 8, 0.7)};
  auto run = [&](int block) {
    NyssarPtr plugin = MakeAt(kRate, 4096);
    for (int mode : {kMono2Stereo_offon, kStereoWidth_offon, kPan_offon, kSpectralPan_offon, kBassFocus_offon})
      Set(*plugin, mode, 1);
    Set(*plugin, kMono2StereoStrength_pct, 80);
    Set(*plugin, kStereoWidthStrength_pct, 160);
    Set(*plugin, kPanPosition_pct, -60);
    Set(*plugin, kSpectralPanXOverFreq_hz, 900);
    Set(*plugin, kBassFocusXOverFreq_hz, 40);
    return RunBlocks(*plugin, in, 2, block);
  };
  const Channels whole = run(12000);
  for (int block : {1, 7, 64, 512, 4096}) EXPECT_EQ(run(block), whole) << block;
}

// After a restart the instance plays as a fresh one with its settings: the ring, the filters and
// the glides hold nothing of the audio before. A fresh instance given its values before its
// first block (a session reopened) plays them at once, as the restarted one does, without
// gliding there from what it starts with.
TEST_F(NyssarProcess, ARestartPlaysAsAFreshInstance) {
  auto setUp = [](Nyssar& plugin) {
    for (int mode : {kMono2Stereo_offon, kStereoWidth_offon, kBassFocus_offon}) Set(plugin, mode, 1);
    Set(plugin, kMono2StereoStrength_pct, 100);
    Set(plugin, kStereoWidthStrength_pct, 170);
    Set(plugin, kPanPosition_pct, 40);
  };
  const Channels noise = {Noise(5000, 9, 0.9), Noise(5000, 10, 0.9)};
  const Channels impulse = {Impulse(4000, 10), Impulse(4000, 300)};
  NyssarPtr played = MakeAt(kRate);
  setUp(*played);
  RunBlocks(*played, noise, 2, 512);
  played->StartFromSilence();
  NyssarPtr fresh = MakeAt(kRate);
  setUp(*fresh);
  fresh->StartFromSilence();
  NyssarPtr reopened = MakeAt(kRate);
  setUp(*reopened);
  const Channels heard = RunBlocks(*played, impulse, 2, 512);
  EXPECT_EQ(heard, RunBlocks(*fresh, impulse, 2, 512));
  EXPECT_EQ(heard, RunBlocks(*reopened, impulse, 2, 512));
}

// Every parameter at its minimum, its maximum and at random, at rates from 22.05 to 192 kHz, in
// blocks of 1 to 8192 frames, with a NaN, infinities and a huge number in the input: the output
// stays finite and still carries the signal after the bad samples.
TEST_F(NyssarProcess, CleanOutputAtTheEndsOfEveryRangeAndANonFiniteInputLetGo) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> rates{22050.0, 44100.0, 96000.0, 192000.0};
  if (kSanitized) rates = {22050.0, 192000.0};
  for (double rate : rates) {
    for (int setting : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, setting " << setting);
      NyssarPtr plugin = MakeAt(rate, 8192);
      for (int i = 0; i < plugin->NumParameters(); ++i)
        plugin->SetParameterFromHost(i, setting == 2 ? unit(random) : setting);
      for (int mode : {kMono2Stereo_offon, kStereoWidth_offon, kPan_offon, kSpectralPan_offon, kBassFocus_offon})
        Set(*plugin, mode, 1);
      const size_t n = 9000;
      Channels in{Noise(n, 3, 0.9), Noise(n, 4, 0.9)};
      in[0][100] = std::numeric_limits<double>::quiet_NaN();
      in[1][200] = INFINITY;
      in[0][300] = -INFINITY;
      in[1][400] = 1e300;
      for (int block : {1, 7, 8192}) {
        const Channels out = RunBlocks(*plugin, in, 2, block);
        for (const auto& channel : out)
          for (size_t i = 0; i < n; ++i) ASSERT_TRUE(std::isfinite(channel[i])) << block << " at " << i;
        EXPECT_GT(MaxAbs(out[0], n - 2000) + MaxAbs(out[1], n - 2000), 0.0) << block;
      }
    }
  }
}

}  // namespace
