#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/loudness/ElapsedClock.h"
#include "dsp/loudness/GatedIntegrator.h"
#include "dsp/loudness/LoudnessRangeEstimator.h"
#include "dsp/loudness/LoudnessScale.h"
#include "dsp/loudness/SlidingPeakMaximum.h"
#include "dsp/loudness/SlidingSumWindow.h"

namespace {
// The mean square whose internal loudness is l.
double MeanSquareOf(double l) { return std::pow(10.0, (l + kLoudnessOffset) / 10.0); }
}  // namespace

TEST(SlidingSumWindow, PartialMeansCountMissingSamplesAsZeros) {
  SlidingSumWindow w;
  ASSERT_TRUE(w.Init(4.0, 2.0, 1000.0));  // N = 4, H = 2
  ASSERT_EQ(w.Length(), 4);
  ASSERT_EQ(w.HopLength(), 2);
  const struct { bool hop, full; double mean, max; } expected[] = {
      {false, false, 0.0, 0.0}, {true, false, 0.5, 0.5}, {false, false, 0.5, 0.5},
      {true, true, 1.0, 1.0},   {false, true, 1.0, 1.0}, {true, true, 1.0, 1.0},
  };
  for (const auto& e : expected) {
    w.Push(1.0);
    EXPECT_EQ(w.Hopped(), e.hop);
    EXPECT_EQ(w.Full(), e.full);
    EXPECT_DOUBLE_EQ(w.Mean(), e.mean);
    EXPECT_DOUBLE_EQ(w.MaximumMean(), e.max);
  }
  EXPECT_TRUE(w.HasValue());
  // A window that is full keeps its largest mean.
  for (int i = 0; i < 4; ++i) w.Push(0.0);
  EXPECT_DOUBLE_EQ(w.Mean(), 0.0);
  EXPECT_DOUBLE_EQ(w.MaximumMean(), 1.0);
  EXPECT_EQ(w.GetLoudness(), -144.0);
}

TEST(GatedIntegrator, RelativeGateDropsTheQuietBlock) {
  GatedIntegrator g;
  ASSERT_TRUE(g.Init(100, -70.0, -10.0));
  g.AddBlock(MeanSquareOf(-20.0));
  g.AddBlock(MeanSquareOf(-35.0));
  EXPECT_NEAR(g.UngatedLoudness(), -22.875, 1e-3);  // threshold -32.875 keeps only the -20 block
  EXPECT_DOUBLE_EQ(g.GetLoudness(), -20.0);
  // Below the absolute gate nothing is stored.
  g.AddBlock(MeanSquareOf(-80.0));
  EXPECT_NEAR(g.UngatedLoudness(), -22.875, 1e-3);
}

TEST(GatedIntegrator, UngatedModeCountsSilenceAndOldBlocksLeave) {
  GatedIntegrator g;
  ASSERT_TRUE(g.Init(3, -144.0, -144.0));
  EXPECT_FALSE(g.HasBlocks());
  g.AddBlock(MeanSquareOf(-100.0));
  EXPECT_DOUBLE_EQ(g.GetLoudness(), -100.0);
  g.AddBlock(0.0);  // silence counts too
  EXPECT_NEAR(g.GatedLoudness(), -100.0 - 10.0 * std::log10(2.0), 1e-9);
  for (int i = 0; i < 3; ++i) g.AddBlock(MeanSquareOf(-30.0));  // the ring of 3 forgets the rest
  EXPECT_DOUBLE_EQ(g.GetLoudness(), -30.0);
}

TEST(GatedMeanLoudness, EmptyOrAllBelowIsFloor) {
  const double v[] = {MeanSquareOf(-50.0), MeanSquareOf(-40.0)};
  EXPECT_EQ(GatedMeanLoudness(v, 0, -70.0), -144.0);
  EXPECT_EQ(GatedMeanLoudness(v, 2, -30.0), -144.0);
  EXPECT_NEAR(GatedMeanLoudness(v, 2, -45.0), -40.0, 1e-9);
}

TEST(LoudnessRangeEstimator, PercentilesOfTheGatedValues) {
  LoudnessRangeEstimator r;
  ASSERT_TRUE(r.Init(1000));
  r.AddBlock(std::pow(10.0, -20.0 / 10.0));
  EXPECT_TRUE(r.HasValues());
  EXPECT_EQ(r.Low(), r.High());
  EXPECT_EQ(r.Range(), 0.0);
  // Levels -40 .. -20 dB in 0.1 dB steps, plus values under the absolute and relative gates.
  r.Clear();
  for (int i = 0; i <= 200; ++i) r.AddBlock(std::pow(10.0, (-40.0 + 0.1 * i) / 10.0));
  for (int i = 0; i < 50; ++i) r.AddBlock(std::pow(10.0, -75.0 / 10.0));  // not stored
  for (int i = 0; i < 20; ++i) r.AddBlock(std::pow(10.0, -60.0 / 10.0));  // stored, below the relative gate
  // The 201 gated values: 10th percentile at index 20 (-38.0), 95th at index 190 (-21.0).
  EXPECT_DOUBLE_EQ(r.Low(), -38.0);
  EXPECT_DOUBLE_EQ(r.High(), -21.0);
  EXPECT_DOUBLE_EQ(r.Range(), 17.0);
}

TEST(LoudnessRangeEstimator, OldestValuesLeaveOnceFull) {
  LoudnessRangeEstimator r;
  ASSERT_TRUE(r.Init(10));
  for (int i = 0; i < 10; ++i) r.AddBlock(std::pow(10.0, -40.0 / 10.0));
  for (int i = 0; i < 10; ++i) r.AddBlock(std::pow(10.0, (-30.0 + i) / 10.0));
  EXPECT_DOUBLE_EQ(r.Low(), -29.0);  // index floor(9 * 0.1 + 0.5) = 1 of -30 .. -21
  EXPECT_DOUBLE_EQ(r.High(), -21.0);
}

TEST(SlidingPeakMaximum, WindowMaximumRoundedDown) {
  SlidingPeakMaximum h;
  ASSERT_TRUE(h.Init(3.0, 1.0, 1000.0));  // 3 values, read after every one
  auto amp = [](double db) { return std::pow(10.0, db / 20.0); };
  EXPECT_DOUBLE_EQ(h.GetMax(), 0.0);
  const double in[] = {0.0, -10.0, -20.0, -30.0};
  const double out[] = {0.0, 0.0, 0.0, -10.0};
  for (int i = 0; i < 4; ++i) {
    h.Push(amp(in[i]));
    EXPECT_NEAR(h.GetMax(), out[i], 1e-12);
  }
  h.Push(amp(-12.34));
  h.Push(amp(-50.0));
  h.Push(amp(-50.0));
  EXPECT_DOUBLE_EQ(h.GetMax(), -12.4);
  h.Push(amp(-60.0));  // -12.34 left the window
  EXPECT_DOUBLE_EQ(h.GetMax(), -50.0);
  h.Clear();
  h.Push(amp(150.0));
  EXPECT_DOUBLE_EQ(h.GetMax(), 144.0);
  h.Push(0.0);
  h.Push(0.0);
  h.Push(0.0);
  EXPECT_DOUBLE_EQ(h.GetMax(), -144.0);
}

// Any window against any hop, the window's length a multiple of the hop or not, read between
// hops too (the window that ended with the last hop), against the maximum of what was pushed.
TEST(SlidingPeakMaximum, FollowsTheWindowOfAnyLengthAtItsHops) {
  const struct { double ms, hopMs; } cases[] = {{1, 1}, {63, 5}, {64, 64}, {65, 7}, {130, 100}, {1000, 100}, {9, 20}};
  for (const auto& c : cases) {
    SlidingPeakMaximum h;
    ASSERT_TRUE(h.Init(c.ms, c.hopMs, 1000.0));
    const int length = static_cast<int>(c.ms), hop = static_cast<int>(c.hopMs);
    std::vector<double> pushed;
    uint32_t s = 7;
    for (int i = 0; i < 3000; ++i) {
      s = s * 1664525u + 1013904223u;
      const double a = (s >> 8) / 16777216.0 * (1.0 + (i / 500) % 3);
      h.Push(a);
      pushed.push_back(a);
      if (i % 3 != 0) continue;
      const int end = static_cast<int>(pushed.size()) / hop * hop;  // the last hop's end
      if (end == 0) continue;
      double m = 0.0;
      for (int j = std::max(0, end - length); j < end; ++j) m = std::max(m, pushed[j]);
      const double level = std::clamp(PeakLevel(m), -144.0, 144.0);
      ASSERT_DOUBLE_EQ(h.GetMax(), (static_cast<int>((level + 145.0) * 10.0) - 1450) / 10.0) << c.ms << " " << i;
    }
  }
}

// A window of 60 s in 100 ms hops is the longest kept; one hop more is refused and takes nothing.
TEST(SlidingSumWindow, LongestWindowAndRefusedOne) {
  SlidingSumWindow w;
  EXPECT_TRUE(w.Init(60.0, 0.1, 10000.0));  // 600 samples in hops of one
  EXPECT_FALSE(w.Init(60.1, 0.1, 10000.0));
  for (int i = 0; i < 200; ++i) w.Push(1.0);
  EXPECT_FALSE(w.HasValue());
}

// The mean of a window whose length is no multiple of its hop, at every hop and before it is
// full, against the plain sum of the last N samples.
TEST(SlidingSumWindow, MeanOfTheLastSamplesAtEveryHop) {
  const struct { int length, hop; } cases[] = {{4, 2}, {7, 3}, {10, 4}, {5, 5}, {3, 8}, {601, 100}};
  for (const auto& c : cases) {
    SlidingSumWindow w;
    ASSERT_TRUE(w.Init(c.length, c.hop, 1000.0));
    std::vector<double> pushed;
    for (int i = 0; i < 2000; ++i) {
      const double x = 1.0 + (i * 37 % 11);
      w.Push(x);
      pushed.push_back(x);
      const int n = static_cast<int>(pushed.size());
      ASSERT_EQ(w.Hopped(), n % c.hop == 0) << c.length << " " << i;
      ASSERT_EQ(w.Full(), n >= c.length);
      if (!w.Hopped()) continue;
      double sum = 0.0;
      for (int j = std::max(0, n - c.length); j < n; ++j) sum += pushed[j];
      ASSERT_NEAR(w.Mean(), sum / c.length, 1e-12 * sum) << c.length << " " << i;
    }
  }
}

TEST(ElapsedClock, SetsAndCarries) {
  ElapsedClock c;
  c.SetFromSamples(90061.0 * 48000.0, 48000.0);
  EXPECT_EQ(c.GetHours(), 25);
  EXPECT_EQ(c.GetMinutes(), 1);
  EXPECT_EQ(c.GetSeconds(), 1);
  c.SetFromSamples(-1.0, 48000.0);
  EXPECT_EQ(c.GetHours() + c.GetMinutes() + c.GetSeconds(), 0);

  c.sampleRate = 48000.0;
  c.SetFromSamples((23.0 * 3600.0 + 59.0 * 60.0 + 59.0) * 48000.0, 48000.0);
  c.AdvanceSamples(48000);
  EXPECT_EQ(c.GetHours(), 0);
  EXPECT_EQ(c.GetMinutes(), 0);
  EXPECT_EQ(c.GetSeconds(), 0);
  c.AdvanceSamples(12000);
  EXPECT_EQ(c.GetTenths(), 2);
}

// The overlap form: the hop is (1 - overlap) of the window rounded to whole samples, so 100 ms
// hops are 100 ms of samples at every rate (a product truncated would give 4799 for the 3 s
// window at 48 kHz); no length or hop is ever 0. A window it cannot take leaves the one before.
TEST(SlidingSumWindow, OverlapFormHopsAreWholeSamples) {
  const double kThirtyTwoOfThirty = 0.9666666666666667;  // 3 s read every 100 ms
  const struct { double ms, overlap, fs; int length, hop; } cases[] = {
      {400, 0.75, 48000, 19200, 4800},           {3000, kThirtyTwoOfThirty, 48000, 144000, 4800},
      {3000, kThirtyTwoOfThirty, 96000, 288000, 9600}, {3000, kThirtyTwoOfThirty, 44100, 132300, 4410},
      {3000, kThirtyTwoOfThirty, 22050, 66150, 2205},  {10, 1.0 - 100.0 / 10.0, 48000, 480, 4800},
      {59999, 1.0 - 100.0 / 59999, 48000, 2879952, 4800}, {400, 0.75, 1, 1, 1},
      {400, 0.75, 768000, 307200, 76800},
  };
  for (const auto& c : cases) {
    SlidingSumWindow w;
    ASSERT_TRUE(w.InitOverlap(c.ms, c.overlap, c.fs)) << c.ms << " at " << c.fs;
    EXPECT_EQ(w.Length(), c.length) << c.ms << " at " << c.fs;
    EXPECT_EQ(w.HopLength(), c.hop) << c.ms << " at " << c.fs;
  }
  SlidingSumWindow w;
  ASSERT_TRUE(w.InitOverlap(400, 0.75, 48000));
  for (int i = 0; i < 4800; ++i) w.Push(1.0);
  const struct { double ms, overlap, fs; } refused[] = {
      {0, 0.75, 48000}, {400, 1.0, 48000}, {400, 0.75, 0}, {NAN, 0.75, 48000}, {400, NAN, 48000},
      {400, 0.75, INFINITY}, {60100, 1.0 - 100.0 / 60100, 48000}};
  for (const auto& r : refused) {
    EXPECT_FALSE(w.InitOverlap(r.ms, r.overlap, r.fs)) << r.ms << " " << r.overlap << " " << r.fs;
    EXPECT_EQ(w.Length(), 19200);
    EXPECT_EQ(w.HopLength(), 4800);
    EXPECT_DOUBLE_EQ(w.Mean(), 0.25);
  }
}

// Read-outs rounded to 0.1 (the current mean and the largest), and a run of pushes up to a hop
// reads as the pushes one by one.
TEST(SlidingSumWindow, RoundedReadOutsAndRunsOfPushes) {
  SlidingSumWindow w;
  ASSERT_TRUE(w.InitOverlap(400, 0.75, 48000));
  for (int i = 0; i < 19200; ++i) w.Push(MeanSquareOf(-23.04));
  for (int i = 0; i < 4800; ++i) w.Push(MeanSquareOf(-33.06));
  EXPECT_EQ(w.GetMaxLoudness(), -23.0);
  EXPECT_NEAR(w.Loudness(), -23.04 + 10.0 * std::log10((3.0 + std::pow(10.0, -1.002)) / 4.0), 1e-9);
  EXPECT_EQ(w.GetLoudness(), RoundToTenth(w.Loudness()));

  const struct { int length, hop; } cases[] = {{7, 3}, {10, 4}, {3, 8}, {601, 100}};
  for (const auto& c : cases) {
    SlidingSumWindow one, run;
    ASSERT_TRUE(one.Init(c.length, c.hop, 1000.0));
    ASSERT_TRUE(run.Init(c.length, c.hop, 1000.0));
    std::vector<double> x(5000);
    for (size_t i = 0; i < x.size(); ++i) x[i] = 1.0 + (i * 37 % 11) * 0.1;
    for (size_t at = 0, step = 1; at < x.size(); step = step % 5 + 1) {
      const int n = std::min({static_cast<int>(step), run.PushesToHop(), static_cast<int>(x.size() - at)});
      for (int i = 0; i < n; ++i) one.Push(x[at + i]);
      run.PushRun(&x[at], n);
      at += n;
      ASSERT_EQ(run.Hopped(), one.Hopped()) << c.length << " " << at;
      ASSERT_EQ(run.Full(), one.Full()) << c.length << " " << at;
      ASSERT_EQ(run.Mean(), one.Mean()) << c.length << " " << at;
      ASSERT_EQ(run.MaximumMean(), one.MaximumMean()) << c.length << " " << at;
    }
  }
}

// Gates given as arguments on a scale with an offset, percentiles rounded or not: the sorted
// insertion reads what gating the stored values and then sorting them gives, while old values
// leave, with silence and repeated values among them.
TEST(LoudnessRangeEstimator, ReadsAsGatingThenSorting) {
  using Rule = LoudnessRangeEstimator::Rule;
  const Rule rules[] = {Rule{}, Rule{-70.0, -20.0, -kLoudnessOffset, false},
                        Rule{-144.0, -144.0, -kLoudnessOffset, false}, Rule{-40.0, -10.0, 0.0, true}};
  auto level = [](double m, const Rule& r) {
    return m <= kSilentMeanSquare ? -144.0 : 10.0 * std::log10(m) + r.offset;
  };
  for (const Rule& rule : rules) {
    LoudnessRangeEstimator e;
    ASSERT_TRUE(e.Init(30, rule));
    EXPECT_EQ(e.GetRange(), 0.0);
    std::vector<double> ring;  // the stored values, oldest first
    uint32_t s = 99;
    for (int b = 0; b < 300; ++b) {
      s = s * 1664525u + 1013904223u;
      const double db = -90.0 + 85.0 * (s >> 8) / 16777216.0;
      const double m = b % 17 == 0 ? 0.0 : b % 5 == 0 && !ring.empty() ? ring.back() : std::pow(10.0, db / 10.0);
      e.AddBlock(m);
      if (level(m, rule) >= rule.absoluteGate) {
        ring.push_back(m);
        if (ring.size() > 30) ring.erase(ring.begin());
      }
      if (ring.empty()) {
        ASSERT_FALSE(e.HasValues());
        continue;
      }
      double sum = 0.0;
      for (double v : ring) sum += v;
      const double threshold = level(sum / ring.size(), rule) + rule.relativeGate;
      std::vector<double> kept;
      for (double v : ring)
        if (level(v, rule) >= threshold) kept.push_back(v);
      std::sort(kept.begin(), kept.end());
      const int d = static_cast<int>(kept.size()) - 1;
      double low = level(kept[static_cast<int>(std::floor(d * 0.1 + 0.5))], rule);
      double high = level(kept[static_cast<int>(std::floor(d * 0.95 + 0.5))], rule);
      if (rule.roundPercentiles) low = RoundToTenth(low), high = RoundToTenth(high);
      ASSERT_NEAR(e.Low(), low, 1e-9) << rule.absoluteGate << " block " << b;
      ASSERT_NEAR(e.High(), high, 1e-9) << rule.absoluteGate << " block " << b;
      ASSERT_NEAR(e.Range(), std::max(high - low, 0.0), 1e-9) << rule.absoluteGate << " block " << b;
      ASSERT_EQ(e.GetRange(), RoundToTenth(e.Range()));
    }
  }
}
