// The dynamic band measured with signals: the gain it settles to for a tone above its threshold
// (compression and the upward move below a ratio of 1, limited by the range), the attack time
// constant, the high shelf's split against the static shelf, the channel modes, and the curve
// coefficients the display draws.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/channelstrip/tests/SineFit.h"
#include "framework/dsp/tests/SignalProbe.h"
#include "products/Vardune/dsp/DynamicBand.h"

namespace {

constexpr double kFs = 48000.0;

struct Settings {
  double threshold = 0, ratio = 2, attack = 1, release = 500, range = -60;
  int type = DynamicBand::kPeak;
  double frequency = 1000, q = 0.7, makeup = 0;
};

DynamicBand MakeBand(const Settings& s) {
  DynamicBand band;
  band.Init(kFs);
  band.Setup(s.threshold, s.ratio, s.attack, s.release, s.range, s.type, s.frequency, s.q, s.makeup);
  return band;
}

// The gain of the band for a tone of amplitude level at f, both channels alike, detector on the
// band's own input through its filter, after a second to settle.
double ToneGainDb(const Settings& s, double level, double f, bool isStatic = false) {
  DynamicBand band = MakeBand(s);
  return strip_test::SineGainDb(
      [&](double x) {
        double a = level * x, b = level * x;
        band.ProcessBlock(&a, &b, &a, &b, 1, DynamicBand::kAll, isStatic, false, true);
        return a / level;
      },
      f, kFs, 48000, 9600);
}

TEST(DynamicBand, SettlesAtTheRatiosGainForATenDbExcess) {
  // A tone of -6 dBFS through the matched band pass at its centre: 10 dB above a threshold of -16.
  const double level = 0.5, excess = 10;
  const double threshold = 20 * std::log10(level) - excess;
  struct Case {
    double ratio, range, expected;
  } cases[] = {
      {2, -60, -excess / 2},  // (L / T)^(1/R - 1)
      {4, -60, -excess * 3 / 4},
      {4, -3, -3},            // no deeper than the range
      {0.5, -60, excess},     // upwards by the excess
      {0.5, -6, 6},           // no further than the range
      {1, -60, 0},            // a ratio of 1 changes nothing
      {2, 0, 0},              // nor does a range of 0
  };
  for (const Case& c : cases) {
    Settings s;
    s.threshold = threshold;
    s.ratio = c.ratio;
    s.range = c.range;
    EXPECT_NEAR(ToneGainDb(s, level, 1000), c.expected, 0.5) << "ratio " << c.ratio << " range " << c.range;
  }
}

TEST(DynamicBand, GainCoversSixtyThreePercentOfAStepInOneAttackTime) {
  Settings s;
  s.threshold = -20;
  s.attack = 10;
  DynamicBand band = MakeBand(s);
  // A steady detector level of 0 dBFS, unfiltered: the target is 20 dB / 2 = -10 dB.
  const double target = std::pow(10.0, -10.0 / 20);
  const int attackSamples = static_cast<int>(s.attack / 1000 * kFs);
  std::vector<double> x(attackSamples, 0.0), y(attackSamples, 0.0), key(attackSamples, 1.0);
  band.ProcessBlock(x.data(), y.data(), key.data(), key.data(), attackSamples, DynamicBand::kAll, false, false, false);
  EXPECT_NEAR((1 - band.dynamics.gain) / (1 - target), 1 - std::exp(-1.0), 0.01);
  // The meters: the detector envelope and maximum hold the level, the held gain the deepest one.
  EXPECT_DOUBLE_EQ(band.dynamics.detectorPeak, 1.0);
  EXPECT_DOUBLE_EQ(band.dynamics.gainHold.extreme, band.dynamics.gain);
}

// The band's response to an impulse of 1e-3 after 100 ms of silence, with the key at keyLevel.
std::vector<double> ImpulseThrough(DynamicBand& band, bool isStatic, double keyLevel, int length) {
  std::vector<double> a(length, 0.0), b(length, 0.0), key(length, keyLevel);
  band.ProcessBlock(a.data(), b.data(), key.data(), key.data(), 4800, DynamicBand::kAll, isStatic, false, false);
  std::fill(a.begin(), a.end(), 0.0);
  std::fill(b.begin(), b.end(), 0.0);
  a[0] = b[0] = 1e-3;
  band.ProcessBlock(a.data(), b.data(), key.data(), key.data(), length, DynamicBand::kAll, isStatic, false, false);
  for (double& v : a) v /= 1e-3;
  return a;
}

TEST(DynamicBand, HighShelfBelowThresholdIsTheStaticShelfAndAboveItLeavesTheLowBand) {
  Settings s;
  s.type = DynamicBand::kHighShelf;
  s.frequency = 4000;
  s.makeup = 6;
  s.threshold = -30;
  s.ratio = 4;
  s.range = -12;
  s.attack = 0.1;
  constexpr int kLength = 32768;
  DynamicBand fixed = MakeBand(s);
  const std::vector<double> shelf = ImpulseThrough(fixed, true, 0.0, kLength);
  // Below threshold the split's two bands sum to an all-pass: the magnitude of the static shelf.
  DynamicBand quiet = MakeBand(s);
  const std::vector<double> below = ImpulseThrough(quiet, false, 0.0, kLength);
  for (double f : {50.0, 500.0, 2000.0, 4000.0, 8000.0, 16000.0})
    EXPECT_NEAR(probe::GainDb(below, f, kFs), probe::GainDb(shelf, f, kFs), 0.05) << f << " Hz";
  // A key far above threshold holds the gain at the range: the band above goes down by it, two
  // octaves below the frequency nothing changes.
  DynamicBand loud = MakeBand(s);
  const std::vector<double> above = ImpulseThrough(loud, false, 1.0, kLength);
  EXPECT_NEAR(probe::GainDb(above, 1000, kFs), probe::GainDb(shelf, 1000, kFs), 0.2);
  EXPECT_NEAR(probe::GainDb(above, 16000, kFs), probe::GainDb(shelf, 16000, kFs) - 12, 0.5);
}

TEST(DynamicBand, ChannelModesChangeOnlyTheirChannels) {
  Settings s;
  s.makeup = 6;
  struct Case {
    int mode;
    double sign2;  // channel 2 = sign2 x channel 1 on input
    double gain1, gain2;  // expected gains at the band frequency, dB
  } cases[] = {
      {DynamicBand::kAll, 1, 6, 6},   {DynamicBand::kLeft, 1, 6, 0}, {DynamicBand::kRight, 1, 0, 6},
      {DynamicBand::kMid, 1, 6, 6},   {DynamicBand::kMid, -1, 0, 0},  // no mid: nothing to change
      {DynamicBand::kSide, -1, 6, 6}, {DynamicBand::kSide, 1, 0, 0},
  };
  for (const Case& c : cases) {
    DynamicBand band = MakeBand(s);
    std::vector<double> a(16384, 0.0), b(16384, 0.0);
    band.ProcessBlock(a.data(), b.data(), a.data(), b.data(), 4800, c.mode, true, false, false);
    std::fill(a.begin(), a.end(), 0.0);
    std::fill(b.begin(), b.end(), 0.0);
    a[0] = 1;
    b[0] = c.sign2;
    band.ProcessBlock(a.data(), b.data(), a.data(), b.data(), 16384, c.mode, true, false, false);
    for (double& v : b) v *= c.sign2;
    EXPECT_NEAR(probe::GainDb(a, 1000, kFs), c.gain1, 0.01) << "mode " << c.mode;
    EXPECT_NEAR(probe::GainDb(b, 1000, kFs), c.gain2, 0.01) << "mode " << c.mode;
  }
}

TEST(DynamicBand, CurvesForTheDisplay) {
  Settings s;
  s.makeup = 3;
  s.range = -9;
  DynamicBand band = MakeBand(s);
  EXPECT_NEAR(band.eq[0].MagnitudeDb(band.eq[0].atGain, 1000), 3, 1e-9);
  EXPECT_NEAR(band.eq[0].MagnitudeDb(band.eq[0].atGainPlusRange, 1000), -6, 1e-9);
  // Below a ratio of 1 the range set is the boost.
  band.Setup(s.threshold, 0.5, s.attack, s.release, s.range, s.type, s.frequency, s.q, s.makeup);
  EXPECT_NEAR(band.eq[0].MagnitudeDb(band.eq[0].atGainPlusRange, 1000), 12, 1e-9);
  // The live set: the makeup times the last gain of a dynamic band, the makeup of a static one.
  band.dynamics.gainInUse = std::pow(10.0, -4.0 / 20);
  EXPECT_NEAR(band.curve.MagnitudeDb(band.LiveCoefficients(true), 1000), -1, 1e-9);
  EXPECT_NEAR(band.curve.MagnitudeDb(band.LiveCoefficients(false), 1000), 3, 1e-9);
  // The detector filter: unity at the centre of its band pass.
  EXPECT_NEAR(band.detector[0].MagnitudeDb(1000, kFs), 0, 0.5);
  EXPECT_LT(band.detector[0].MagnitudeDb(100, kFs), -12);
}

TEST(DynamicBand, StaysBelowNyquistAtTheLowestRate) {
  DynamicBand band;
  band.Init(22050);
  band.Setup(-40, 4, 1, 50, -20, DynamicBand::kHighShelf, 20000, 10, 12);
  std::vector<double> a(22050), b(22050);
  for (int i = 0; i < 22050; ++i) a[size_t(i)] = b[size_t(i)] = (i % 3 - 1) * 0.9;
  band.ProcessBlock(a.data(), b.data(), a.data(), b.data(), 22050, DynamicBand::kAll, false, true, true);
  for (int i = 0; i < 22050; ++i) ASSERT_TRUE(std::isfinite(a[size_t(i)]) && std::fabs(a[size_t(i)]) < 100) << i;
}

}  // namespace
