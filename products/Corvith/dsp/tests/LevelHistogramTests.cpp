// The level histogram's bins: 80 from -60 to +20 dB (bin int(79 r) for a level r of the way up),
// the levels outside in the end bins, the noise floor and what is no number left out.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "products/Corvith/dsp/LevelHistogram.h"

namespace {

double Amplitude(double db) { return std::pow(10, db / 20); }

TEST(LevelHistogram, EachLevelCountsInItsBin) {
  LevelHistogram h;
  h.Init(20, -60);
  ASSERT_EQ(h.binCount, 80);
  const struct {
    double db;
    int bin;
  } levels[] = {{-60, 0}, {-59.5, 0}, {-58.9, 1}, {-20, 39}, {-20.2, 39}, {-19.1, 40},
                {0, 59},  {19.9, 78}, {20, 79},   {30, 79},  {-90, 0},    {-140, 0}};
  for (const auto& l : levels) {
    h.Clear();
    h.Add(l.db == -20 ? -Amplitude(l.db) : Amplitude(l.db));  // the sign is no matter
    for (int b = 0; b < h.binCount; ++b) ASSERT_EQ(h.bins[b], b == l.bin ? 1 : 0) << l.db << " dB, bin " << b;
    EXPECT_EQ(h.largest, 1);
  }
  h.Clear();
  for (double x : {0.0, 6e-8, std::numeric_limits<double>::quiet_NaN()}) h.Add(x);
  for (int b = 0; b < h.binCount; ++b) EXPECT_EQ(h.bins[b], 0) << b;
  EXPECT_EQ(h.largest, 0);
}

// Everywhere in and around the range, as the logarithm puts it: bin int(79 r) with
// r = (20 log10 |x| + 60) / 80 held to 0..1, for single levels and for runs of pairs.
TEST(LevelHistogram, BinsAreThoseOfTheLogarithmOfTheLevel) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> db(-90, 40);
  LevelHistogram one, pairs;
  one.Init(20, -60);
  pairs.Init(20, -60);
  double expected[80] = {};
  std::vector<double> a(4096), b(4096);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = Amplitude(db(random));
    b[i] = i % 3 ? -Amplitude(db(random)) : 0.0;
    const double x = std::max(a[i], std::fabs(b[i]));
    const double r = std::clamp((20 * std::log10(x) + 60) / 80, 0.0, 1.0);
    expected[int(79 * r)] += 1;
    one.Add(x);
  }
  for (size_t start = 0; start < a.size(); start += 256) pairs.AddPeaks(a.data() + start, b.data() + start, 256);
  for (int bin = 0; bin < 80; ++bin) {
    EXPECT_EQ(one.bins[bin], expected[bin]) << bin;
    EXPECT_EQ(pairs.bins[bin], expected[bin]) << bin;
  }
  EXPECT_EQ(pairs.largest, *std::max_element(expected, expected + 80));
  one.Clear();
  one.Add(INFINITY);
  EXPECT_EQ(one.bins[79], 1);
}

TEST(LevelHistogram, TheLargestCountIsTheFullestBinsAndClearEmptiesAll) {
  LevelHistogram h;
  h.Init(20, -60);
  for (int i = 0; i < 5; ++i) h.Add(Amplitude(-12));
  for (int i = 0; i < 3; ++i) h.Add(Amplitude(-40));
  EXPECT_EQ(h.largest, 5);
  h.Clear();
  EXPECT_EQ(h.largest, 0);
  for (int b = 0; b < h.binCount; ++b) EXPECT_EQ(h.bins[b], 0);
  // A range of more dB than the record holds keeps its bins.
  h.Init(100, -200);
  EXPECT_EQ(h.binCount, LevelHistogram::kMaxBins);
}

}  // namespace
