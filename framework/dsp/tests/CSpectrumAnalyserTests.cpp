#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/CSpectrumAnalyser.h"

namespace {

constexpr double kFs = 48000.0;
constexpr double kPi = std::numbers::pi;

void PushMono(CSpectrumAnalyser& a, const std::vector<double>& x) {
  const double* channels[1] = {x.data()};
  a.PushSamples(channels, int(x.size()), 1, 0, false);
}

std::vector<double> Tones(std::initializer_list<std::pair<double, double>> tones, int count) {
  std::vector<double> x(count, 0.0);
  for (auto [f, amplitude] : tones)
    for (int n = 0; n < count; ++n) x[n] += amplitude * std::sin(2 * kPi * f * n / kFs);
  return x;
}

// A full-scale sine reads close to its amplitude: the window sums to one and carries a makeup
// gain by frame length (6, 9 or 12 dB), half of which the single-sided spectrum takes back.
TEST(CSpectrumAnalyser, PeaksSitAtTheTonesWithTheWindowsMakeupGain) {
  const struct { int bins; double gainDb; } cases[] = {{4096, 6.0}, {8192, 9.0}, {16384, 12.0}};
  for (const auto& c : cases) {
    CSpectrumAnalyser a;
    ASSERT_TRUE(a.Setup(c.bins, 4, 2, 2, 0, kFs));
    const double binHz = kFs / (2 * c.bins);
    const int k1 = c.bins / 40, k2 = c.bins / 5;  // bin-centred tones
    PushMono(a, Tones({{k1 * binHz, 0.5}, {k2 * binHz, 0.01}}, int(kFs)));
    a.ProcessPending();
    ASSERT_TRUE(a.newData);
    const double makeup = std::pow(10.0, c.gainDb / 20) / 2;
    EXPECT_NEAR(a.magnitude[k1], 0.5 * makeup, 1e-9) << c.bins;
    EXPECT_NEAR(a.magnitude[k2], 0.01 * makeup, 1e-9) << c.bins;
    // Seven-term Blackman-Harris: far from both tones nothing but its side lobes.
    for (int k = 0; k < c.bins; ++k) {
      if (std::abs(k - k1) <= 8 || std::abs(k - k2) <= 8) continue;
      ASSERT_LT(a.magnitude[k], 1e-9) << "bin " << k;
    }
  }
}

// Two analysers of different shapes exchanged: each analyses as the other was set up to, its
// pending samples with it.
TEST(CSpectrumAnalyser, ASwapExchangesShapeAndPendingSamples) {
  CSpectrumAnalyser small, large;
  ASSERT_TRUE(small.Setup(4096, 4, 2, 2, 0, kFs));
  ASSERT_TRUE(large.Setup(16384, 4, 2, 2, 0, kFs));
  const int k = 400;  // a bin-centred tone for 16384 bins
  PushMono(large, Tones({{k * kFs / (2 * 16384), 0.5}}, int(kFs)));
  small.Swap(large);
  EXPECT_EQ(large.bins, 4096);
  ASSERT_EQ(small.bins, 16384);
  small.ProcessPending();
  ASSERT_TRUE(small.newData);
  EXPECT_EQ(std::max_element(small.magnitude, small.magnitude + small.bins) - small.magnitude, k);
  large.ProcessPending();
  EXPECT_FALSE(large.newData);
}

TEST(CSpectrumAnalyser, CurvesPeakAtTheDisplayPointOfTheTone) {
  CSpectrumAnalyser a;
  ASSERT_TRUE(a.Setup(4096, 4, 2, 2, 0, kFs));
  a.enabled = true;
  a.SetDecay(0, 1);
  PushMono(a, Tones({{1000.0, 0.25}}, int(kFs)));
  a.ProcessPending();
  a.ComputeCurves();
  const int peak = int(std::max_element(a.liveCurve, a.liveCurve + a.displayCount) - a.liveCurve);
  EXPECT_DOUBLE_EQ(a.displayFrequencies[peak], 1000.0);
  EXPECT_EQ(std::max_element(a.holdCurve, a.holdCurve + a.displayCount) - a.holdCurve, peak);
  EXPECT_EQ(std::max_element(a.averageCurve, a.averageCurve + a.displayCount) - a.averageCurve, peak);
  // Disabled, the curves stay as they were.
  a.enabled = false;
  PushMono(a, std::vector<double>(8192, 0.0));
  a.ProcessPending();
  const double before = a.liveCurve[peak];
  a.ComputeCurves();
  EXPECT_EQ(a.liveCurve[peak], before);
}

TEST(CSpectrumAnalyser, DisplayPointsFollowTheResolution) {
  const int counts[] = {34, 67, 134, 268};
  for (int res = 0; res < 4; ++res) {
    CSpectrumAnalyser a;
    ASSERT_TRUE(a.Setup(4096, 4, 1, res, 0, kFs));
    EXPECT_EQ(a.displayCount, counts[res]);
    EXPECT_DOUBLE_EQ(a.displayFrequencies[0], 10.0);
    EXPECT_DOUBLE_EQ(a.displayFrequencies[a.displayCount - 1], 22050.0);
    for (int i = 1; i < a.displayCount; ++i) ASSERT_GT(a.displayFrequencies[i], a.displayFrequencies[i - 1]);
  }
}

// A host's reset sets the analyser up again for another rate while the display may be painting
// from its arrays: they stay where they are, untouched, until the next transform empties them.
TEST(CSpectrumAnalyser, ASetupAtAnotherRateKeepsTheDisplayedArraysUntilTheNextTransform) {
  CSpectrumAnalyser a;
  ASSERT_TRUE(a.Setup(4096, 4, 2, 2, 1000, kFs));
  a.enabled = true;
  a.SetDecay(0, 1);
  PushMono(a, Tones({{1000.0, 0.25}}, int(kFs)));
  a.ProcessPending();
  a.ComputeCurves();
  const auto shown = [&a] {
    return std::vector<std::pair<const double*, int>>{
        {a.displayFrequencies, a.displayCount}, {a.liveCurve, a.displayCount}, {a.averageCurve, a.displayCount},
        {a.holdCurve, a.displayCount},          {a.smoothed, a.bins},          {a.average, a.bins},
        {a.hold, a.bins}};
  };
  const auto before = shown();
  std::vector<std::vector<double>> contents;
  for (auto [array, count] : before) contents.emplace_back(array, array + count);

  constexpr double kOtherRate = 44100.0;
  ASSERT_TRUE(a.Setup(4096, 4, 2, 2, 1000, kOtherRate));
  EXPECT_EQ(a.ringLength, 2 * int(kOtherRate));
  EXPECT_EQ(a.pending, 0);
  const auto after = shown();
  for (size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i].first, before[i].first) << "array " << i;
    EXPECT_EQ(std::vector<double>(after[i].first, after[i].first + after[i].second), contents[i]) << "array " << i;
  }

  // The next transform, on the display's side, starts from empty spectra and curves.
  a.ProcessPending();
  for (size_t i = 1; i < after.size(); ++i)
    EXPECT_EQ(*std::max_element(after[i].first, after[i].first + after[i].second), 0.0) << "array " << i;
  // And maps at the new rate: the tone peaks at its own display point.
  std::vector<double> tone(static_cast<size_t>(kOtherRate));
  for (size_t n = 0; n < tone.size(); ++n) tone[n] = 0.25 * std::sin(2 * kPi * 1000.0 * double(n) / kOtherRate);
  PushMono(a, tone);
  a.ProcessPending();
  a.ComputeCurves();
  const int peak = int(std::max_element(a.liveCurve, a.liveCurve + a.displayCount) - a.liveCurve);
  EXPECT_DOUBLE_EQ(a.displayFrequencies[peak], 1000.0);

  // Another shape is set up anew.
  ASSERT_TRUE(a.Setup(4096, 4, 2, 3, 1000, kOtherRate));
  EXPECT_EQ(a.displayCount, 268);
}

TEST(CSpectrumAnalyser, TransformsOnlyWholeHopsAndDropsWhatAFullRingCannotTake) {
  CSpectrumAnalyser a;
  ASSERT_TRUE(a.Setup(4096, 4, 1, 2, 0, kFs));
  PushMono(a, std::vector<double>(1024, 0.1));
  a.ProcessPending();
  EXPECT_FALSE(a.newData);
  EXPECT_EQ(a.pending, 1024);
  PushMono(a, std::vector<double>(1, 0.1));
  a.ProcessPending();
  EXPECT_TRUE(a.newData);
  EXPECT_EQ(a.pending, 1);
  // Two seconds fit; the third is dropped.
  PushMono(a, std::vector<double>(3 * int(kFs), 0.1));
  EXPECT_EQ(a.pending, 2 * int(kFs));
}

TEST(CSpectrumAnalyser, FirstFrameAfterAResetIsTheAverageAndSpeedZeroFollowsTheLatest) {
  CSpectrumAnalyser a;
  ASSERT_TRUE(a.Setup(4096, 4, 1, 2, 0, kFs));
  a.SetDecay(0, 1);
  PushMono(a, Tones({{3000.0, 0.5}}, 20000));
  a.ProcessPending();
  a.Reset();
  PushMono(a, Tones({{700.0, 0.3}}, 1025));
  a.ProcessPending();
  for (int k = 0; k < 4096; ++k) {
    ASSERT_EQ(a.average[k], a.magnitude[k]) << k;
    ASSERT_EQ(a.smoothed[k], a.magnitude[k]) << k;
    ASSERT_GE(a.hold[k], a.magnitude[k]);
  }
}

TEST(CSpectrumAnalyser, SmoothedSpectrumFallsTwentyDbPerSecondAtFullSpeed) {
  CSpectrumAnalyser a;
  ASSERT_TRUE(a.Setup(4096, 4, 1, 2, 0, kFs));
  a.SetDecay(100, 1);
  const int k = 100;
  PushMono(a, Tones({{k * kFs / 8192, 0.5}}, int(kFs)));
  a.ProcessPending();
  PushMono(a, std::vector<double>(int(kFs) / 2, 0.0));  // past the tone's last frame
  a.ProcessPending();
  const double start = a.smoothed[k];
  PushMono(a, std::vector<double>(int(kFs) / 2, 0.0));
  a.ProcessPending();
  EXPECT_NEAR(20 * std::log10(a.smoothed[k] / start), -10.0, 0.5);
}

TEST(CSpectrumAnalyser, SelectorsPickChannelsSumsMidAndSide) {
  CSpectrumAnalyser a;
  ASSERT_TRUE(a.Setup(4096, 4, 2, 2, 0, kFs));
  const double left[2] = {0.5, 0.25}, right[2] = {0.1, -0.25};
  const double* x[2] = {left, right};
  struct { int selector; bool pair; double first, second; } cases[] = {
      {0, false, 0.5, 0.25}, {1, false, 0.1, -0.25}, {-1, false, 0.6, 0.0}, {0, true, 0.3, 0.0}, {1, true, 0.2, 0.25},
  };
  for (const auto& c : cases) {
    a.Reset();
    a.PushSamples(x, 2, 2, c.selector, c.pair);
    ASSERT_EQ(a.pending, 2);
    EXPECT_DOUBLE_EQ(a.ring[0], c.first) << c.selector << " " << c.pair;
    EXPECT_DOUBLE_EQ(a.ring[1], c.second) << c.selector << " " << c.pair;
  }
  // Nothing for a selector the channels do not have, too many channels, or a pair selector
  // that is neither mid nor side.
  for (auto [selector, channels, pair] : {std::tuple{2, 2, false}, {-2, 2, false}, {0, 3, false}, {2, 2, true}}) {
    a.Reset();
    const double* three[3] = {left, right, left};
    a.PushSamples(three, 2, channels, selector, pair);
    EXPECT_EQ(a.pending, 0) << selector << " " << channels << " " << pair;
  }
}

TEST(CSpectrumAnalyser, AnalyzerModesOfOneAndTwoChannels) {
  CSpectrumAnalyser a;
  ASSERT_TRUE(a.Setup(4096, 4, 2, 2, 0, kFs));
  const double left[1] = {0.5}, right[1] = {0.1};
  const double* x[2] = {left, right};
  // mode, channels, the value analysed (nan: nothing)
  const double none = std::nan("");
  struct { int mode, channels; double value; } cases[] = {
      {0, 2, 0.6}, {1, 2, 0.5}, {2, 2, 0.1}, {3, 2, 0.3}, {4, 2, 0.2}, {5, 2, none},
      {0, 1, 0.5}, {1, 1, 0.5}, {2, 1, none}, {3, 1, 0.5}, {4, 1, none},
  };
  for (const auto& c : cases) {
    a.Reset();
    a.PushChannelMode(x, 1, c.channels, c.mode);
    ASSERT_EQ(a.pending, std::isnan(c.value) ? 0 : 1) << c.mode << " " << c.channels;
    if (a.pending) {
      EXPECT_DOUBLE_EQ(a.ring[0], c.value) << c.mode << " " << c.channels;
    }
  }
}

TEST(CSpectrumAnalyser, InputDelayHoldsTheSignalBack) {
  CSpectrumAnalyser a;
  ASSERT_TRUE(a.Setup(4096, 4, 1, 2, 1000, kFs));
  a.SetInputDelay(100);
  std::vector<double> x(300, 0.0);
  x[0] = 1.0;
  PushMono(a, x);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(a.ring[i], i == 100 ? 1.0 : 0.0) << i;
  a.SetInputDelay(5000);  // held to the capacity
  EXPECT_EQ(a.delay.length, 1000);
  EXPECT_EQ(a.requestedDelay, 5000);
}

}  // namespace
