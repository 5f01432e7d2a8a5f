// The EBU and dialogue meters' own rules, against signals: channel weights per configuration,
// the first read-out, what measuring off freezes, silence, and blocks against frames.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "products/Tesquel/engine/DialogLoudnessMeter.h"
#include "products/Tesquel/engine/EbuLoudnessMeter.h"

namespace {
// Feeds seconds of a 1 kHz sine of the peak level (dBFS) on the channels marked 'x', frame by frame.
template <class Meter>
void Sine(Meter& m, double fs, double seconds, double db, const char* on, int config, bool truePeak = false,
          bool measuring = true) {
  const double a = std::pow(10.0, db / 20.0);
  for (long i = 0; i < std::lround(seconds * fs); ++i) {
    double x[6] = {};
    for (int k = 0; on[k]; ++k) x[k] = on[k] == 'x' ? a * std::sin(2.0 * std::numbers::pi * 1000.0 * i / fs) : 0.0;
    m.ProcessPeaks(x, config, truePeak);
    m.ProcessFrame(x, config, measuring);
  }
}

template <class Meter>
void SetUp(Meter& m, double fs);
template <>
void SetUp(EbuLoudnessMeter& m, double fs) { ASSERT_TRUE(m.SetSampleRate(fs)); }
template <>
void SetUp(DialogLoudnessMeter& m, double fs) { ASSERT_TRUE(m.SetSampleRate(fs, 3000.0)); }

template <class Meter>
class LoudnessMeters : public ::testing::Test {};
using Meters = ::testing::Types<EbuLoudnessMeter, DialogLoudnessMeter>;
TYPED_TEST_SUITE(LoudnessMeters, Meters);
}  // namespace

// Each channel alone, against the first: the BS.1770-4 weights of each configuration (surrounds
// +1.5 dB, the LFE silent); channels beyond the configuration are not read.
TYPED_TEST(LoudnessMeters, ChannelWeightsPerConfiguration) {
  const struct { int config; const char* on; double weight; } cases[] = {
      {kLoudnessMono, ".x", 0.0},       {kLoudnessStereo, ".x", 1.0},      {kLoudnessStereo, "..x", 0.0},
      {kLoudnessFour, "..x", 1.41},     {kLoudnessFour, "...x", 1.41},     {kLoudnessFour, "....x", 0.0},
      {kLoudnessFourLfe, "..x", 1.41},  {kLoudnessFourLfe, "....x", 0.0},  {kLoudnessFiveOne, "..x", 1.0},
      {kLoudnessFiveOne, "...x", 0.0},  {kLoudnessFiveOne, "....x", 1.41}, {kLoudnessFiveOne, ".....x", 1.41},
  };
  for (const auto& c : cases) {
    TypeParam first, other;
    SetUp(first, 48000.0);
    SetUp(other, 48000.0);
    Sine(first, 48000.0, 0.5, -20.0, "x", c.config);
    Sine(other, 48000.0, 0.5, -20.0, c.on, c.config);
    const double expected = c.weight > 0 ? first.Momentary().Loudness() + 10.0 * std::log10(c.weight) : -144.0;
    EXPECT_NEAR(other.Momentary().Loudness(), expected, 0.01) << c.config << " " << c.on;
  }
}

// Silence reads -144 and no range; the first read-out comes at the first 100 ms hop, the partial
// sum over the full 400 ms (6 dB down after 100 ms), and that block enters the integrated loudness.
TYPED_TEST(LoudnessMeters, SilenceAndTheFirstReadOut) {
  for (double fs : {44100.0, 48000.0, 96000.0}) {
    TypeParam m;
    SetUp(m, fs);
    Sine(m, fs, 4.0, -INFINITY, "xx", kLoudnessStereo, true);
    EXPECT_EQ(m.Momentary().GetLoudness(), -144.0);
    EXPECT_EQ(m.Momentary().GetMaxLoudness(), -144.0);
    EXPECT_EQ(m.GetMaxTruePeak(), -144.0);
    m.Reset();
    Sine(m, fs, 0.1 - 1.0 / fs, -20.0, "xx", kLoudnessStereo);
    EXPECT_FALSE(m.Momentary().HasValue()) << fs;
    Sine(m, fs, 1.0 / fs, -20.0, "xx", kLoudnessStereo);
    EXPECT_TRUE(m.Momentary().HasValue()) << fs;
    EXPECT_EQ(m.Momentary().HopLength(), std::lround(0.1 * fs));
    EXPECT_NEAR(m.Momentary().GetLoudness(), -26.0, 0.1) << fs;
  }
  EbuLoudnessMeter e;
  SetUp(e, 48000.0);
  Sine(e, 48000.0, 4.0, -INFINITY, "xx", kLoudnessStereo);
  EXPECT_EQ(e.ShortTerm().GetLoudness(), -144.0);
  EXPECT_EQ(e.Integrated().GetLoudness(), -144.0);
  EXPECT_FALSE(e.HasIntegratedLoudness());
  EXPECT_FALSE(e.HasLoudnessRange());
  EXPECT_EQ(e.Range().GetRange(), 0.0);
  e.Reset();
  Sine(e, 48000.0, 0.1, -20.0, "xx", kLoudnessStereo);
  EXPECT_TRUE(e.HasIntegratedLoudness());
  EXPECT_NEAR(e.Integrated().GetLoudness(), -26.0, 0.1);
}

// Not measuring, the loudness stays where it was while the bars, over indicators and true peaks
// follow the signal.
TYPED_TEST(LoudnessMeters, MeasuringOffFreezesLoudnessOnly) {
  TypeParam m;
  SetUp(m, 48000.0);
  Sine(m, 48000.0, 3.5, -20.0, "xx", kLoudnessStereo, true);
  const double momentary = m.Momentary().Mean(), maximum = m.Momentary().MaximumMean();
  EXPECT_LT(m.Peaks().Tracker(0).held, 1.0);
  Sine(m, 48000.0, 0.5, 3.0, "xx", kLoudnessStereo, true, false);
  EXPECT_EQ(m.Momentary().Mean(), momentary);
  EXPECT_EQ(m.Momentary().MaximumMean(), maximum);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(m.Peaks().Tracker(k).extreme, std::pow(10.0, 3.0 / 20.0), 0.01);
    EXPECT_GT(m.Peaks().Over(k).envelope, 0.5);
  }
  EXPECT_NEAR(m.GetMaxTruePeak(), 3.0, 0.1);
}

// A block gives what its frames give one by one, in every configuration, with the true peak and
// measuring switched now and then.
TYPED_TEST(LoudnessMeters, BlocksReadAsFrames) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (int config = kLoudnessMono; config <= kLoudnessFiveOne; ++config) {
    TypeParam byFrame, byBlock;
    SetUp(byFrame, 44100.0);
    SetUp(byBlock, 44100.0);
    for (int b = 0; b < 40; ++b) {
      const int n = 1 + static_cast<int>(random() % 2000);
      const bool truePeak = b % 3 != 0, measuring = b % 9 != 4;
      std::vector<double> x[6];
      const double* p[6];
      for (int k = 0; k < 6; ++k) {
        x[k].resize(n);
        for (double& v : x[k]) v = (0.2 + 0.2 * k) * noise(random) * (b % 5 == 0 ? 0.01 : 1.0);
        p[k] = x[k].data();
      }
      byBlock.ProcessBlock(p, n, config, truePeak, measuring);
      for (int t = 0; t < n; ++t) {
        double f[6];
        for (int k = 0; k < 6; ++k) f[k] = x[k][t];
        byFrame.ProcessPeaks(f, config, truePeak);
        byFrame.ProcessFrame(f, config, measuring);
      }
    }
    EXPECT_EQ(byBlock.Momentary().Mean(), byFrame.Momentary().Mean()) << config;
    EXPECT_EQ(byBlock.Momentary().MaximumMean(), byFrame.Momentary().MaximumMean()) << config;
    EXPECT_EQ(byBlock.GetMaxTruePeak(), byFrame.GetMaxTruePeak()) << config;
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(byBlock.Peaks().Tracker(k).held, byFrame.Peaks().Tracker(k).held) << config << " " << k;
      EXPECT_EQ(byBlock.Peaks().Tracker(k).held2, byFrame.Peaks().Tracker(k).held2) << config << " " << k;
      EXPECT_EQ(byBlock.Peaks().Over(k).envelope, byFrame.Peaks().Over(k).envelope) << config << " " << k;
    }
    if constexpr (std::is_same_v<TypeParam, EbuLoudnessMeter>) {
      EXPECT_EQ(byBlock.ShortTerm().Mean(), byFrame.ShortTerm().Mean()) << config;
      EXPECT_EQ(byBlock.Integrated().GatedLoudness(), byFrame.Integrated().GatedLoudness()) << config;
      EXPECT_EQ(byBlock.Range().Range(), byFrame.Range().Range()) << config;
    } else {
      EXPECT_EQ(byBlock.ShortWindow().Mean(), byFrame.ShortWindow().Mean()) << config;
      EXPECT_EQ(byBlock.ProgrammeRange().Range(), byFrame.ProgrammeRange().Range()) << config;
      EXPECT_EQ(byBlock.Dialogue().TotalBlocks(), byFrame.Dialogue().TotalBlocks()) << config;
    }
  }
}
