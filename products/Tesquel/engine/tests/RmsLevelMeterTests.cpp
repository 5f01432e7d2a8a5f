// The RMS level meter against signals whose levels are known: sines, squares and silence, its
// modes, channel selections and weights, its window and the long-term count past 2^31 frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "products/Tesquel/engine/RmsLevelMeter.h"

namespace {
constexpr double kRate = 48000.0;

// Channel c of frame i: a full-scale 1 kHz sine on the channels marked, nothing elsewhere.
double Sine(long i) { return std::sin(2.0 * std::numbers::pi * 1000.0 * i / kRate); }
double Square(long i) { return (i / 24) % 2 ? -1.0 : 1.0; }

// Plays seconds of the signal on the marked channels (frame by frame, as Tesquel does).
void Play(RmsLevelMeter& m, double (*signal)(long), const char* on, int config, int weighting, double seconds,
          bool truePeak = false, long from = 0) {
  for (long i = from; i < from + std::lround(seconds * kRate); ++i) {
    double x[RmsLevelMeter::kChannels] = {};
    for (int k = 0; on[k]; ++k) x[k] = on[k] == 'x' ? signal(i) : 0.0;
    m.ProcessPeakHold(x, config);
    m.ProcessPeaks(x, truePeak, config);
    m.ProcessFrame(x, config, weighting);
  }
}
}  // namespace

// Levels and crest of known signals in each mode, with each channel selection and weighting.
TEST(RmsLevelMeter, KnownSignalsReadTheirLevels) {
  using M = RmsLevelMeter;
  const struct {
    const char* name;
    double (*signal)(long);
    const char* on;  // 'x' carries the signal
    int mode, config, weighting;
    double level, crest;
  } cases[] = {
      {"sine on one", Sine, "x", M::kSum, M::kLeft, M::kEqual, -3.0, 3.0},
      {"sine, AES17", Sine, "x", M::kAes17, M::kLeft, M::kEqual, 0.0, 3.0},
      {"square", Square, "x", M::kSum, M::kLeft, M::kEqual, 0.0, 0.0},
      {"two equal, SUM", Sine, "xx", M::kSum, M::kStereo, M::kEqual, 0.0, 0.0},
      {"two equal, AVG", Sine, "xx", M::kAverage, M::kStereo, M::kEqual, -3.0, 3.0},
      {"right only", Sine, ".x", M::kSum, M::kRight, M::kEqual, -3.0, 3.0},
      {"outside the selection", Sine, ".x", M::kSum, M::kLeft, M::kEqual, -144.0, 0.0},
      {"four channels", Sine, "...x", M::kSum, M::kFour, M::kBs1770, -3.0, 3.0},
      {"LFE in 5.1", Sine, "...x", M::kSum, M::kSix, M::kBs1770, -144.0, 0.0},
      {"surround in 5.1", Sine, "....x", M::kSum, M::kSix, M::kBs1770, -1.5, 1.5},
      {"Leq(M) fourth", Sine, "...x", M::kSum, M::kSix, M::kLeqM, -6.0, 6.0},
      {"Leq(M) sixth", Sine, ".....x", M::kSum, M::kSix, M::kLeqM, -3.0, 3.0},
  };
  for (const auto& c : cases) {
    RmsLevelMeter m;
    ASSERT_TRUE(m.Init(10.0, 10000.0, kRate));
    m.SetWindow(300.0);
    m.SetMode(c.mode);
    Play(m, c.signal, c.on, c.config, c.weighting, 1.0);
    EXPECT_NEAR(m.GetLevel(), c.level, 0.05) << c.name;
    EXPECT_NEAR(m.GetMaxLevel(), c.level, 0.05) << c.name;
    EXPECT_NEAR(m.GetIntegratedLevel(true), c.level, 0.05) << c.name;
    EXPECT_NEAR(m.GetCrest(), c.crest, 0.05) << c.name;
    EXPECT_GE(m.GetCrest(), 0.0) << c.name;
  }
}

// Silence reads -144 (AES17: plus its offset) and crest 0; the sample peak and the true peak of a
// sine whose peaks fall between samples.
TEST(RmsLevelMeter, SilenceAndPeaks) {
  RmsLevelMeter m;
  ASSERT_TRUE(m.Init(10.0, 10000.0, kRate));
  Play(m, [](long) { return 0.0; }, "xx", RmsLevelMeter::kSum, RmsLevelMeter::kStereo, 1.0, true);
  for (double v : {m.GetLevel(), m.GetMaxLevel(), m.GetIntegratedLevel(true), m.GetMaxPeak(true), m.GetMaxTruePeak()})
    EXPECT_EQ(v, -144.0);
  EXPECT_EQ(m.GetCrest(), 0.0);
  m.SetMode(RmsLevelMeter::kAes17);
  EXPECT_DOUBLE_EQ(m.GetLevel(), -144.0 + 3.0103);
  EXPECT_EQ(m.GetCrest(), 0.0);

  // A quarter of the rate at 45 degrees: samples at 0.707, peaks at 1.
  auto between = [](long i) { return std::sin(std::numbers::pi / 2.0 * i + std::numbers::pi / 4.0); };
  for (bool truePeak : {true, false}) {
    RmsLevelMeter p;
    ASSERT_TRUE(p.Init(10.0, 10000.0, kRate));
    Play(p, between, "x", RmsLevelMeter::kSum, RmsLevelMeter::kLeft, 0.2, truePeak);
    EXPECT_NEAR(p.GetMaxPeak(true), -3.0, 0.05);
    if (truePeak) {
      EXPECT_LE(p.GetMaxTruePeak(), 0.2);
      EXPECT_GE(p.GetMaxTruePeak(), -0.4);
    } else {
      EXPECT_EQ(p.GetMaxTruePeak(), -144.0);
    }
  }
}

// AES17 takes a 600 ms window; a window out of range or equal to the current one changes
// nothing (no reset); until the window is full its level grows from silence with each frame.
TEST(RmsLevelMeter, WindowRules) {
  RmsLevelMeter m;
  EXPECT_FALSE(m.Init(0.0, 100.0, kRate));
  EXPECT_FALSE(m.Init(100.0, 10.0, kRate));
  EXPECT_FALSE(m.Init(10.0, 100.0, -1.0));
  ASSERT_TRUE(m.Init(10.0, 10000.0, kRate));
  EXPECT_EQ(m.WindowLength(), 480);
  m.SetMode(RmsLevelMeter::kAes17);
  EXPECT_EQ(m.WindowMs(), 600.0);
  EXPECT_EQ(m.WindowLength(), 28800);
  auto one = [](long) { return 1.0; };
  Play(m, one, "x", RmsLevelMeter::kAes17, RmsLevelMeter::kLeft, 0.1);
  // 4800 of 28800 frames of a constant 1: a sixth of the power, plus the AES17 offset.
  EXPECT_NEAR(m.GetLevel(), RoundToTenth(10.0 * std::log10(1.0 / 6.0)) + 3.0103, 1e-9);
  Play(m, one, "x", RmsLevelMeter::kAes17, RmsLevelMeter::kLeft, 1.0 / kRate);
  EXPECT_GT(m.GetIntegratedLevel(false), -144.0);
  const double before = m.GetLevel();
  for (double ms : {600.0, 5.0, 20000.0, std::nan("")}) {
    m.SetWindow(ms);
    EXPECT_EQ(m.WindowMs(), 600.0) << ms;
    EXPECT_EQ(m.GetLevel(), before) << ms;
  }
  m.SetWindow(1000.0);
  EXPECT_EQ(m.WindowLength(), 48000);
  EXPECT_EQ(m.GetLevel(), -144.0 + 3.0103);  // a new window starts a new measurement
  // At any rate from 1 Hz to 768 kHz the shortest window has at least a frame.
  for (double fs : {1.0, 22050.0, 768000.0}) {
    RmsLevelMeter r;
    ASSERT_TRUE(r.Init(10.0, 10000.0, fs));
    EXPECT_GE(r.WindowLength(), 1) << fs;
  }
}

// The long-term level and the crest stay right where the frame count passes 2^31.
TEST(RmsLevelMeter, LongTermCountPastTwoToTheThirtyFirst) {
  RmsLevelMeter m;
  ASSERT_TRUE(m.Init(10.0, 10000.0, kRate));
  const int64_t frames = (int64_t{1} << 31) - 1000;
  m.SetLongTermSum({0.5 * static_cast<double>(frames), frames});  // that many frames of a full-scale sine
  Play(m, Sine, "x", RmsLevelMeter::kSum, RmsLevelMeter::kLeft, 0.1);
  EXPECT_EQ(m.LongTermSum().frames, frames + 4800);
  EXPECT_NEAR(m.GetIntegratedLevel(false), -3.0103, 1e-4);
  EXPECT_NEAR(m.GetCrest(), 3.0, 1e-9);
}

// A block gives what its frames give one by one, in every selection, mode and weighting, with
// measuring switched off now and then (the bars go on).
TEST(RmsLevelMeter, BlocksReadAsFrames) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (int config = 0; config <= 4; ++config) {
    RmsLevelMeter byFrame, byBlock;
    for (RmsLevelMeter* m : {&byFrame, &byBlock}) {
      ASSERT_TRUE(m->Init(10.0, 10000.0, 44100.0));
      m->SetWindow(50.0);
      m->SetMode(config % 3);
    }
    const int weighting = (config + 1) % 3;
    for (int b = 0; b < 60; ++b) {
      const int n = 1 + static_cast<int>(random() % 300);
      const bool truePeak = b % 3 != 0, measuring = b % 7 != 3;
      std::vector<double> in[RmsLevelMeter::kChannels], w[RmsLevelMeter::kChannels];
      const double* pin[RmsLevelMeter::kChannels];
      const double* pw[RmsLevelMeter::kChannels];
      for (int k = 0; k < RmsLevelMeter::kChannels; ++k) {
        in[k].resize(n), w[k].resize(n);
        for (int t = 0; t < n; ++t) in[k][t] = 1.3 * noise(random) * (k + 1) / 6.0, w[k][t] = 0.5 * in[k][t];
        pin[k] = in[k].data(), pw[k] = w[k].data();
      }
      byBlock.ProcessBlock(pin, pw, n, config, truePeak, weighting, measuring);
      for (int t = 0; t < n; ++t) {
        double x[RmsLevelMeter::kChannels], y[RmsLevelMeter::kChannels];
        for (int k = 0; k < RmsLevelMeter::kChannels; ++k) x[k] = in[k][t], y[k] = w[k][t];
        byFrame.ProcessPeakHold(x, config);
        if (!measuring) continue;
        byFrame.ProcessPeaks(x, truePeak, config);
        byFrame.ProcessFrame(y, config, weighting);
      }
    }
    EXPECT_EQ(byBlock.GetLevel(), byFrame.GetLevel()) << config;
    EXPECT_EQ(byBlock.GetMaxLevel(), byFrame.GetMaxLevel()) << config;
    EXPECT_EQ(byBlock.GetIntegratedLevel(false), byFrame.GetIntegratedLevel(false)) << config;
    EXPECT_EQ(byBlock.GetMaxPeak(false), byFrame.GetMaxPeak(false)) << config;
    EXPECT_EQ(byBlock.GetMaxTruePeak(), byFrame.GetMaxTruePeak()) << config;
    for (int k = 0; k < RmsLevelMeter::kChannels; ++k) {
      EXPECT_EQ(byBlock.Peaks().Tracker(k).held, byFrame.Peaks().Tracker(k).held) << config << " " << k;
      EXPECT_EQ(byBlock.Peaks().Tracker(k).held2, byFrame.Peaks().Tracker(k).held2) << config << " " << k;
      EXPECT_EQ(byBlock.Peaks().Tracker(k).extreme, byFrame.Peaks().Tracker(k).extreme) << config << " " << k;
      EXPECT_EQ(byBlock.Peaks().Over(k).envelope, byFrame.Peaks().Over(k).envelope) << config << " " << k;
    }
  }
}
