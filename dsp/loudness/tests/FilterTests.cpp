/*
 * Runs sines, noise and constants through the loudness filters and compares the result with
 * tabulated curves, with the difference equations written out, or with a second instance fed the
 * same samples. Gain checks drive a filter with a sine and compare energies; the others compare
 * sample by sample, exactly where two paths must agree to the bit and within a tolerance where
 * rounding may differ. The filters carry state from sample to sample, so the instances compared
 * must see the same input in the same order. Noise comes from a seeded generator, which makes a
 * failure repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "dsp/loudness/TruePeakFilter.h"
#include "dsp/loudness/WeightingBank.h"
#include "dsp/loudness/WeightingBiquad.h"
#include "dsp/loudness/WeightingFilter.h"

namespace {
// Steady-state gain in dB of a sine through the filter.
double GainDb(WeightingFilter& w, double fs, double f) {
  double out = 0.0, in = 0.0;
  // Half a second of samples: the first half-second lets the filter settle, the second is
  // measured. At 48 kHz, 48000 samples run and the last 24000 count.
  const int n = static_cast<int>(fs / 2);
  for (int i = 0; i < 2 * n; ++i) {
    const double x = std::sin(2.0 * std::numbers::pi * f * i / fs);
    const double y = w.ProcessSample(x);
    // Both sums cover the same samples, so the sine's amplitude and the window length cancel in
    // the ratio. They are sums of squares, hence the factor 10 and not 20 in the logarithm.
    if (i >= n) out += y * y, in += x * x;
  }
  return 10.0 * std::log10(out / in);
}

// A linear congruential step modulo 2^32, relying on unsigned wrap-around. The caller holds the
// state, so one seed gives one sequence.
double Noise(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  // Read as signed and divided by 2^31, the state lands in [-1, 1). From s = 1 the first state is
  // 1015568748, which gives about 0.4729.
  return static_cast<int32_t>(s) / 2147483648.0;
}
}  // namespace

TEST(WeightingFilter, NoneIsBitExact) {
  WeightingFilter w;
  w.Design(WeightingFilter::kNone, 48000.0, 0.0, 0, 0.0, 0);
  uint32_t s = 1;
  for (int i = 0; i < 1000; ++i) {
    const double x = Noise(s);
    ASSERT_EQ(w.ProcessSample(x), x);
  }
}

// At 48 kHz the K weighting is the cascade of BS.1770's two published sections, times the offset factor.
TEST(WeightingFilter, KWeightingIsTheStandardCascadeAt48k) {
  WeightingFilter w;
  w.Design(WeightingFilter::kK, 48000.0, 0.0, 0, 0.0, 0);
  EXPECT_NEAR(w.GainFactor(), 0.9256568088074579, 1e-12);
  const double b1[] = {1.53512485958697, -2.69169618940638, 1.19839281085285}, a1[] = {-1.69065929318241, 0.73248077421585};
  const double b2[] = {1.0, -2.0, 1.0}, a2[] = {-1.99004745483398, 0.99007225036621};
  double s1[4] = {}, s2[4] = {};  // x1, x2, y1, y2
  // Direct form I. The a arrays leave out the leading 1, so a[0] weights the previous output and
  // a[1] the one before it.
  auto section = [](const double* b, const double* a, double* st, double x) {
    const double y = b[0] * x + b[1] * st[0] + b[2] * st[1] - a[0] * st[2] - a[1] * st[3];
    // The older value must be saved before the newer one overwrites it; the comma operators fix
    // that left-to-right order.
    st[1] = st[0], st[0] = x, st[3] = st[2], st[2] = y;
    return y;
  };
  uint32_t s = 7;
  for (int i = 0; i < 48000; ++i) {
    const double x = Noise(s);
    // The inner call runs the second section first. Both are linear and start from zero, so the
    // order changes only rounding, which the 1e-9 tolerance absorbs.
    const double expected = section(b1, a1, s1, section(b2, a2, s2, x)) * w.GainFactor();
    ASSERT_NEAR(w.ProcessSample(x), expected, 1e-9) << i;
  }
}

// A, B and C against IEC 61672-1, M against ITU-R BS.468 (shown relative to 2 kHz), each with the
// type's offset, at every rate.
TEST(WeightingFilter, WeightingCurvesFollowTheirStandards) {
  struct Point {
    double hz, db;
  };
  struct Curve {
    int type;
    std::vector<Point> points;
  };
  const Curve curves[] = {
      {WeightingFilter::kA,
       {{31.5, -39.4}, {63, -26.2}, {125, -16.1}, {250, -8.6}, {500, -3.2}, {1000, 0.0}, {2000, 1.2}, {4000, 1.0},
        {8000, -1.1}, {16000, -6.6}}},
      {WeightingFilter::kB,
       {{31.5, -17.1}, {63, -9.3}, {125, -4.2}, {250, -1.3}, {500, -0.3}, {1000, 0.0}, {4000, -0.7}, {8000, -2.9},
        {16000, -8.4}}},
      {WeightingFilter::kC,
       {{31.5, -3.0}, {63, -0.8}, {125, -0.2}, {1000, 0.0}, {2000, -0.2}, {4000, -0.8}, {8000, -3.0}, {16000, -8.5}}},
      {WeightingFilter::kM,
       {{31.5, -35.5}, {63, -29.5}, {100, -25.4}, {1000, -5.6}, {2000, 0.0}, {4000, 4.9}, {6300, 6.6}, {8000, 5.8},
        {10000, 2.5}, {12500, -5.6}}},
  };
  for (double fs : {44100.0, 48000.0, 96000.0}) {
    for (const Curve& c : curves) {
      for (const Point& p : c.points) {
        // A new filter for each point, so no ringing from the previous frequency enters the
        // measurement.
        WeightingFilter w;
        w.Design(c.type, fs, 0.0, 0, 0.0, 0);
        // The points at 31.5, 12500 and 16000 Hz get 1.2 dB; those from 63 Hz to 10 kHz get 0.5
        // dB.
        const double tolerance = p.hz < 40.0 || p.hz > 11000.0 ? 1.2 : 0.5;
        EXPECT_NEAR(GainDb(w, fs, p.hz), p.db, tolerance) << "type " << c.type << " at " << p.hz << " Hz, " << fs;
      }
    }
  }
}

TEST(WeightingFilter, CustomCutsAreTwelveOrTwentyFourDbPerOctave) {
  const double fs = 48000.0;
  for (int steep : {0, 1}) {
    WeightingFilter w;
    w.Design(WeightingFilter::kCustom, fs, 400.0, steep, 2000.0, steep);
    // Two octaves beyond each cut: about 24 or 48 dB down.
    const double slope = steep ? 48.0 : 24.0;
    EXPECT_NEAR(GainDb(w, fs, 100.0), -slope, 2.5) << steep;
    // The same filter is measured again, so the tail of the last tone is dropped first.
    w.ClearState();
    EXPECT_NEAR(GainDb(w, fs, 8000.0), -slope, 3.5) << steep;
    w.ClearState();
    // 900 Hz is close to the geometric middle of the cuts, sqrt(400 * 2000) = 894 Hz, where both
    // weigh least.
    EXPECT_NEAR(GainDb(w, fs, 900.0), 0.0, 1.0) << steep;
  }
}

TEST(WeightingBiquad, ZeroDbShelfPassesThrough) {
  for (int type : {WeightingBiquad::kHighShelf, WeightingBiquad::kLowShelf}) {
    WeightingBiquad b;
    b.Design(type, 5000.0, 0.7, 0.0, 48000.0);
    uint32_t s = 3;
    for (int i = 0; i < 1000; ++i) {
      const double x = Noise(s);
      ASSERT_NEAR(b.ProcessSample(x), x, 1e-12);
    }
  }
}

TEST(TruePeakFilter, FactorByRateAndConstantsReadThemselves) {
  // Rate times factor stays between 176.4 and 192 kHz: 44100 * 4 and 88200 * 2 both give 176400.
  const struct { double fs; int factor; } cases[] = {{44100, 4}, {48000, 4}, {88200, 2}, {96000, 2}, {176400, 1}, {192000, 1}};
  for (const auto& c : cases) {
    TruePeakFilter f;
    EXPECT_EQ(f.Init(c.fs), c.factor) << c.fs;
    // Enough samples to fill the filter's history of kTaps / factor inputs, so the zeros it
    // started with no longer count.
    for (int i = 0; i < 100; ++i) f.ProcessSample(0.5);
    EXPECT_NEAR(f.Current(), 0.5, 1e-12) << c.fs;
    // Clearing one peak hold must leave the other: SinceClear() falls to zero while Maximum()
    // keeps what it saw.
    f.ClearSinceClear();
    EXPECT_EQ(f.SinceClear(), 0.0);
    // Not an equality: the step from silence to 0.5 may overshoot between samples.
    EXPECT_GE(f.Maximum(), 0.5);
  }
  double sum4 = 0.0, sum2 = 0.0;
  for (int i = 0; i < TruePeakFilter::kTaps; ++i) {
    sum4 += TruePeakFilter::Prototype(4, i);
    sum2 += TruePeakFilter::Prototype(2, i);
    // The prototype is symmetric: tap i equals its mirror counted from the end.
    EXPECT_EQ(TruePeakFilter::Prototype(4, i), TruePeakFilter::Prototype(4, TruePeakFilter::kTaps - 1 - i));
  }
  EXPECT_DOUBLE_EQ(sum4, 3.94921875);
  EXPECT_NEAR(sum2, 3.958600850717981, 1e-12);
}

// Every channel of the bank reads what a filter of its own gives, whatever the channel count,
// frame by frame and in blocks of any length.
TEST(WeightingBank, EachChannelIsTheFilterAlone) {
  // Counting through the types relies on the enumerators being consecutive from kNone to kCustom.
  for (int type = WeightingFilter::kNone; type <= WeightingFilter::kCustom; ++type) {
    for (int channels : {1, 2, 5, 10}) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", " << channels << " channels");
      WeightingBank frames, blocks;
      frames.Design(type, 48000.0, 200.0, 1, 12000.0, 1);
      blocks.Design(type, 48000.0, 200.0, 1, 12000.0, 1);
      WeightingFilter alone[WeightingBank::kChannels];
      for (auto& f : alone) f.Design(type, 48000.0, 200.0, 1, 12000.0, 1);
      uint32_t s = 7;
      // Lengths on both sides of 64, and single samples first and last. Nothing is cleared between
      // runs, so state must also carry over from one block to the next.
      for (int n : {1, 63, 64, 65, 200, 1000, 1}) {
        std::vector<std::vector<double>> x(channels, std::vector<double>(n)), y = x;
        const double* in[WeightingBank::kChannels];
        double* out[WeightingBank::kChannels];
        for (int k = 0; k < channels; ++k) {
          // Each channel has its own noise and level, 0.1 for the first up to 1.0 for the tenth,
          // so swapped channels would show.
          for (double& v : x[k]) v = Noise(s) * (k + 1) * 0.1;
          in[k] = x[k].data(), out[k] = y[k].data();
        }
        blocks.ProcessBlock(in, out, channels, n);
        for (int t = 0; t < n; ++t) {
          double frame[WeightingBank::kChannels], weighted[WeightingBank::kChannels];
          for (int k = 0; k < channels; ++k) frame[k] = x[k][t];
          frames.ProcessFrame(frame, weighted, channels);
          for (int k = 0; k < channels; ++k) {
            const double expected = alone[k].ProcessSample(x[k][t]);
            ASSERT_NEAR(weighted[k], expected, 1e-12) << t << " " << k;
            // Blocks and frames must agree to the bit, while the lone filter above is allowed a
            // rounding difference.
            ASSERT_EQ(y[k][t], weighted[k]) << t << " " << k;
          }
        }
      }
    }
  }
}

// Filters run two at a time read what each gives alone, at every factor, with channels skipped.
TEST(TruePeakFilter, FramesOfChannelsReadWhatSingleFiltersRead) {
  for (double fs : {48000.0, 96000.0, 192000.0}) {
    SCOPED_TRACE(fs);
    TruePeakFilter frame[TruePeakFilter::kMaxFrame], alone[TruePeakFilter::kMaxFrame];
    for (int k = 0; k < TruePeakFilter::kMaxFrame; ++k) frame[k].Init(fs), alone[k].Init(fs);
    // Active runs of two, three and two channels, parted by gaps of one and two, so that pairing
    // has to cope with an odd run.
    const unsigned char active[TruePeakFilter::kMaxFrame] = {1, 1, 0, 1, 1, 1, 0, 0, 1, 1};
    uint32_t s = 3;
    for (int i = 0; i < 3000; ++i) {
      double x[TruePeakFilter::kMaxFrame];
      // Skipped channels get noise too, so one that was wrongly read could raise the result.
      for (double& v : x) v = Noise(s);
      const double largest = TruePeakFilter::ProcessFrame(frame, x, active, TruePeakFilter::kMaxFrame);
      double expected = 0.0;
      for (int k = 0; k < TruePeakFilter::kMaxFrame; ++k)
        if (active[k]) expected = std::max(expected, alone[k].ProcessSample(x[k]));
      ASSERT_EQ(largest, expected) << i;
    }
    // The skipped channels are compared as well: their lone filters saw no sample, so those in the
    // frame must still read as after Init.
    for (int k = 0; k < TruePeakFilter::kMaxFrame; ++k) {
      EXPECT_EQ(frame[k].Maximum(), alone[k].Maximum()) << k;
      EXPECT_EQ(frame[k].Current(), alone[k].Current()) << k;
    }
  }
}

// The current value is the largest magnitude of the sample and of every interpolated phase,
// each phase summed tap by tap from the prototype, scaled so that a constant reads itself.
TEST(TruePeakFilter, CurrentValueIsTheLargestPhaseOfTheDirectInterpolation) {
  // 192 kHz is left out because its factor is 1, which leaves nothing to interpolate.
  for (double fs : {48000.0, 96000.0}) {
    SCOPED_TRACE(fs);
    TruePeakFilter f;
    const int factor = f.Init(fs), taps = TruePeakFilter::kTaps / factor;
    double largestGain = 0.0;
    // Each phase's gain for a constant is the sum of its taps. Dividing by the largest makes that
    // phase read a constant exactly. The factor multiplies both this gain and the sum below, so it
    // cancels.
    for (int p = 0; p < factor; ++p) {
      double gain = 0.0;
      for (int k = 0; k < taps; ++k) gain += factor * TruePeakFilter::Prototype(factor, k * factor + p);
      largestGain = std::max(largestGain, gain);
    }
    std::vector<double> x;
    uint32_t s = 11;
    for (int i = 0; i < 500; ++i) {
      x.push_back(Noise(s));
      double expected = std::fabs(x.back());
      for (int p = 0; p < factor; ++p) {
        double y = 0.0;
        // Phase p takes every factor-th tap, newest sample first: at factor 4, phase 1 uses taps
        // 1, 5, 9 and so on. The test k <= i treats samples before the start as zero.
        for (int k = 0; k < taps && k <= i; ++k) y += factor * TruePeakFilter::Prototype(factor, k * factor + p) * x[i - k];
        expected = std::max(expected, std::fabs(y) / largestGain);
      }
      ASSERT_NEAR(f.ProcessSample(x.back()), expected, 1e-12) << i;
    }
  }
}
