// The crossover bank's band split measured from impulse responses: the bands' magnitudes against
// the Linkwitz-Riley responses of their split points, their sum against an all-pass, and the
// band counts and order indices outside the split's range.
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/channelstrip/CButterworthFilter.h"
#include "framework/dsp/tests/SignalProbe.h"

namespace {

constexpr double kFs = 48000.0;
constexpr double kSplits[4] = {100, 700, 3000, 10000};
constexpr int kLength = 65536;  // long enough for the sharpest split at 100 Hz to ring out

// The five band outputs for an impulse at sample 0.
std::vector<std::vector<double>> BandImpulses(int bandCount, int32_t n) {
  CCrossoverBank bank;
  bank.Setup(kSplits[0], kSplits[1], kSplits[2], kSplits[3], n, kFs);
  std::vector<std::vector<double>> bands(CCrossoverBank::kBands, std::vector<double>(kLength));
  for (int i = 0; i < kLength; ++i) {
    bank.ProcessSample(i == 0 ? 1.0 : 0.0, n, bandCount);
    for (int b = 0; b < CCrossoverBank::kBands; ++b) bands[size_t(b)][size_t(i)] = bank.outputs[b];
  }
  return bands;
}

double MagnitudeDb(const std::vector<double>& h, double f) { return probe::GainDb(h, f, kFs); }

std::vector<double> Sum(const std::vector<std::vector<double>>& bands) {
  std::vector<double> sum(kLength, 0.0);
  for (const auto& band : bands)
    for (int i = 0; i < kLength; ++i) sum[size_t(i)] += band[size_t(i)];
  return sum;
}

// The magnitudes of a Linkwitz-Riley low-pass and high-pass of order 4 (n + 1) at fc, designed
// as the sections are: bilinear, with the frequency warped to match at fc.
double LowPass(double f, double fc, int32_t n) {
  const double x = std::tan(std::numbers::pi * f / kFs) / std::tan(std::numbers::pi * fc / kFs);
  return 1 / (1 + std::pow(x, 4 * (n + 1)));
}
double HighPass(double f, double fc, int32_t n) { return 1 - LowPass(f, fc, n); }

// Which split points each band passes, low-pass (-1) or high-pass (+1), by band count; 0 for a
// split point that band passes through an all-pass or not at all.
constexpr int kPaths[4][5][4] = {
    {{-1, 0, 0, 0}, {+1, 0, 0, 0}},
    {{-1, 0, 0, 0}, {+1, -1, 0, 0}, {+1, +1, 0, 0}},
    {{-1, -1, 0, 0}, {+1, -1, 0, 0}, {0, +1, -1, 0}, {0, +1, +1, 0}},
    {{-1, -1, 0, 0}, {+1, -1, 0, 0}, {0, +1, -1, 0}, {0, +1, +1, -1}, {0, +1, +1, +1}},
};

double ExpectedDb(int bandCount, int band, double f, int32_t n) {
  double gain = 1;
  for (int s = 0; s < 4; ++s) {
    const int way = kPaths[bandCount - 2][band][s];
    if (way < 0) gain *= LowPass(f, kSplits[s], n);
    if (way > 0) gain *= HighPass(f, kSplits[s], n);
  }
  return 20 * std::log10(gain);
}

TEST(CCrossoverBank, BandsFollowTheirSplitsAndSumToAnAllPass) {
  for (int32_t n = 0; n <= 7; ++n) {
    for (int bandCount = 2; bandCount <= 5; ++bandCount) {
      SCOPED_TRACE(testing::Message() << "order index " << n << ", " << bandCount << " bands");
      const auto bands = BandImpulses(bandCount, n);
      for (int b = bandCount; b < CCrossoverBank::kBands; ++b)
        for (double v : bands[size_t(b)]) ASSERT_EQ(v, 0.0) << "band " << b;
      const std::vector<double> sum = Sum(bands);
      ASSERT_LT(std::fabs(sum[kLength - 1]), 1e-15) << "rung out";
      for (double f = 20; f <= 20000 * 1.001; f *= std::pow(2.0, 1.0 / 6))
        EXPECT_NEAR(MagnitudeDb(sum, f), 0.0, 0.01) << f << " Hz";
      // Each band at its split points and an octave to either side of them, where the level is
      // above what double arithmetic resolves.
      for (int b = 0; b < bandCount; ++b) {
        for (double split : kSplits) {
          for (double f : {split / 2, split, 2 * split}) {
            const double expected = ExpectedDb(bandCount, b, f, n);
            if (expected > -200) {
              EXPECT_NEAR(MagnitudeDb(bands[size_t(b)], f), expected, 0.02) << "band " << b << " " << f;
            }
          }
        }
      }
    }
  }
}

// Two bands at the split: each -6.02 dB; an octave beyond it the other has fallen 24 (n + 1) dB
// and falls as much in the next octave. The octaves are the design's own: frequencies whose
// warped values, tan(pi f / fs), halve.
TEST(CCrossoverBank, AdjacentBandsMeetAtMinusSixDecibelsAndFallByTheOrder) {
  auto octaveBelow = [](double f) {
    return kFs / std::numbers::pi * std::atan(std::tan(std::numbers::pi * f / kFs) / 2);
  };
  for (int32_t n = 0; n <= 7; ++n) {
    const auto bands = BandImpulses(2, n);
    EXPECT_NEAR(MagnitudeDb(bands[0], kSplits[0]), -6.02, 0.01) << n;
    EXPECT_NEAR(MagnitudeDb(bands[1], kSplits[0]), -6.02, 0.01) << n;
    // |HP| = 1 / (1 + x^-4(n+1)): 24.08 (n + 1) dB down an octave out, as much again in the
    // next, down to what double arithmetic resolves (about -240 dB).
    const double order = 4 * (n + 1);
    const double one = octaveBelow(kSplits[0]), two = octaveBelow(one);
    const double first = MagnitudeDb(bands[1], one);
    EXPECT_NEAR(first, -20 * std::log10(1 + std::pow(2.0, order)), 0.05) << n;
    if (n <= 3) {
      EXPECT_NEAR(first - MagnitudeDb(bands[1], two),
                  20 * std::log10((1 + std::pow(4.0, order)) / (1 + std::pow(2.0, order))), 0.05)
          << n;
    }
  }
}

TEST(CCrossoverBank, OtherBandCountsGiveSilenceAndOrderIndicesAreClamped) {
  for (int bandCount : {-1, 0, 1, 6}) {
    CCrossoverBank bank;
    bank.Setup(kSplits[0], kSplits[1], kSplits[2], kSplits[3], 3, kFs);
    for (int i = 0; i < 100; ++i) {
      bank.ProcessSample(i == 0 ? 1.0 : 0.5, 3, bandCount);
      for (double out : bank.outputs) ASSERT_EQ(out, 0.0) << bandCount;
    }
    EXPECT_EQ(bank.orderIndex, 3);
  }
  struct Case {
    int32_t setUp, run, same;
  };
  for (const Case& c : {Case{7, 9, 7}, Case{7, 1000, 7}, Case{0, -1, 0}, Case{0, -50, 0}}) {
    CCrossoverBank clamped, plain;
    clamped.Setup(kSplits[0], kSplits[1], kSplits[2], kSplits[3], c.setUp, kFs);
    plain = clamped;
    for (int i = 0; i < 2000; ++i) {
      const double x = std::sin(0.01 * i);
      clamped.ProcessSample(x, c.run, 5);
      plain.ProcessSample(x, c.same, 5);
      for (int b = 0; b < CCrossoverBank::kBands; ++b) ASSERT_EQ(clamped.outputs[b], plain.outputs[b]) << c.run;
    }
  }
}

// Two signals split block by block, each bank a lane, are what the sample steps give, within the
// rounding of the wide kernels, at every band count and order, over blocks longer and shorter
// than the stretches the block form works in; the bands past the count are silent.
TEST(CCrossoverBank, ABlockPairIsWhatTheSampleStepsGive) {
  constexpr int kFrames = 1500;
  std::vector<double> xa(kFrames), xb(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    xa[size_t(i)] = std::sin(0.001 * i * i);
    xb[size_t(i)] = i % 97 == 0 ? 1.0 : 0.1 * std::cos(0.3 * i);
  }
  for (int32_t n : {0, 1, 3}) {
    for (int bandCount = 1; bandCount <= 6; ++bandCount) {
      SCOPED_TRACE(testing::Message() << "order index " << n << ", " << bandCount << " bands");
      CCrossoverBank stepped[2], blocked[2];
      for (CCrossoverBank* bank : {&stepped[0], &stepped[1], &blocked[0], &blocked[1]})
        bank->Setup(kSplits[0], kSplits[1], kSplits[2], kSplits[3], n, kFs);
      std::vector<std::vector<double>> a(CCrossoverBank::kBands, std::vector<double>(kFrames, 9.0)), b(a);
      int done = 0;
      for (int block : {1, 300, 37, 1000, 162}) {
        double* pa[CCrossoverBank::kBands];
        double* pb[CCrossoverBank::kBands];
        for (int k = 0; k < CCrossoverBank::kBands; ++k) pa[k] = a[size_t(k)].data() + done, pb[k] = b[size_t(k)].data() + done;
        CCrossoverBank::ProcessBlockPair(blocked[0], blocked[1], xa.data() + done, xb.data() + done, block, n, bandCount,
                                         pa, pb);
        done += block;
      }
      ASSERT_EQ(done, kFrames);
      for (int i = 0; i < kFrames; ++i) {
        stepped[0].ProcessSample(xa[size_t(i)], n, bandCount);
        stepped[1].ProcessSample(xb[size_t(i)], n, bandCount);
        for (int k = 0; k < CCrossoverBank::kBands; ++k) {
          ASSERT_NEAR(a[size_t(k)][size_t(i)], stepped[0].outputs[k], 1e-12) << "band " << k << ", frame " << i;
          ASSERT_NEAR(b[size_t(k)][size_t(i)], stepped[1].outputs[k], 1e-12) << "band " << k << ", frame " << i;
        }
      }
      for (int k = 0; k < CCrossoverBank::kBands; ++k) {
        EXPECT_EQ(blocked[0].outputs[k], a[size_t(k)].back());
        EXPECT_EQ(blocked[1].outputs[k], b[size_t(k)].back());
      }
      EXPECT_EQ(blocked[1].orderIndex, n);
    }
  }
}

}  // namespace

namespace {

// Addressed by the last section it runs, n = 2 s + 1, a filter is the Linkwitz-Riley filter of
// order index s; an even n designs s = n / 2 and runs one section fewer; from 15 on all sixteen
// run, with every pair at Q = sqrt(2)/2 above 15.
TEST(CButterworthFilter, SectionCountsAddressTheOrderIndexDesigns) {
  auto impulse = [](CButterworthFilter& f, auto step) {
    std::vector<double> h(512);
    for (size_t i = 0; i < h.size(); ++i) h[i] = step(f, i == 0 ? 1.0 : 0.0);
    return h;
  };
  for (int kind : {CButterworthFilter::kHighPass, CButterworthFilter::kLowPass}) {
    for (int32_t s = 0; s < CButterworthFilter::kPairs; ++s) {
      CButterworthFilter bySections, byOrder;
      bySections.SetupSections(kind, 1000, 2 * s + 1, kFs);
      byOrder.Setup(kind, 1000, s, kFs);
      EXPECT_EQ(impulse(bySections, [s](CButterworthFilter& f, double x) { return f.ProcessSections(x, 2 * s + 1); }),
                impulse(byOrder, [s](CButterworthFilter& f, double x) { return f.Process(x, s); }))
          << kind << " " << s;
    }
    // n = 4: order index 2's design, its first five sections.
    CButterworthFilter even, five;
    even.SetupSections(kind, 1000, 4, kFs);
    five.Setup(kind, 1000, 2, kFs);
    const auto h = impulse(even, [](CButterworthFilter& f, double x) { return f.ProcessSections(x, 4); });
    const auto g = impulse(five, [](CButterworthFilter& f, double x) {
      for (int i = 0; i < 5; ++i) x = f.sections[i].ProcessSample(x);
      return x;
    });
    EXPECT_EQ(h, g);
    // Beyond 15: sixteen sections, each a second-order Butterworth section, 1/sqrt(2) at 1 kHz.
    CButterworthFilter wide;
    wide.SetupSections(kind, 1000, 40, kFs);
    const auto w = impulse(wide, [](CButterworthFilter& f, double x) { return f.ProcessSections(x, 40); });
    EXPECT_NEAR(probe::GainDb(w, 1000, kFs), 16 * -3.0103, 0.01);
  }
}

// The history only: afterwards the filter answers an impulse as a freshly designed one does.
TEST(CButterworthFilter, ClearingTheHistoryKeepsTheDesign) {
  CCrossoverBank played, fresh;
  for (CCrossoverBank* bank : {&played, &fresh}) bank->Setup(kSplits[0], kSplits[1], kSplits[2], kSplits[3], 2, kFs);
  for (int i = 0; i < 3000; ++i) played.ProcessSample(std::sin(0.03 * i), 2, 5);
  played.Clear();
  for (double out : played.outputs) EXPECT_EQ(out, 0.0);
  for (int i = 0; i < 3000; ++i) {
    const double x = i == 0 ? 1.0 : 0.0;
    played.ProcessSample(x, 2, 5);
    fresh.ProcessSample(x, 2, 5);
    for (int b = 0; b < CCrossoverBank::kBands; ++b) ASSERT_EQ(played.outputs[b], fresh.outputs[b]) << i;
  }
}

}  // namespace
