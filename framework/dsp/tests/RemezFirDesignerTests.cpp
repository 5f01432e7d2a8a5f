#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "framework/dsp/RemezFirDesigner.h"

namespace {

// Zero-phase amplitude of a symmetric response at f cycles per sample.
double Amplitude(const std::vector<double>& h, double f) {
  const double centre = (double(h.size()) - 1) / 2;
  double sum = 0;
  for (size_t n = 0; n < h.size(); ++n) sum += h[n] * std::cos(2 * std::numbers::pi * f * (double(n) - centre));
  return sum;
}

struct BandError {
  double maximum = 0;       // largest weighted error
  int alternations = 0;     // sign changes between points where the error is within 1 % of dev
};

// Walks every band on a grid much finer than the designer's, edges included.
BandError Measure(const std::vector<double>& h, const RemezBands& b, double dev, std::vector<double>* perBand) {
  BandError r;
  int lastSign = 0;
  for (int i = 0; i < b.count; ++i) {
    double bandMax = 0;
    const double lo = b.edges[2 * i], hi = b.edges[2 * i + 1];
    const int points = 4000;
    for (int k = 0; k <= points; ++k) {
      const double f = lo + (hi - lo) * k / points;
      const double e = (Amplitude(h, f) - b.desired[i]) * b.weight[i];
      bandMax = std::max(bandMax, std::fabs(e));
      if (std::fabs(e) >= 0.99 * dev) {
        const int sign = e > 0 ? 1 : -1;
        if (sign != lastSign) ++r.alternations;
        lastSign = sign;
      }
    }
    r.maximum = std::max(r.maximum, bandMax);
    perBand->push_back(bandMax);
  }
  return r;
}

RemezBands Bands(std::initializer_list<double> edges, std::initializer_list<double> desired,
                 std::initializer_list<double> weight) {
  RemezBands b;
  b.count = int(desired.size());
  std::copy(edges.begin(), edges.end(), b.edges);
  std::copy(desired.begin(), desired.end(), b.desired);
  std::copy(weight.begin(), weight.end(), b.weight);
  return b;
}

struct Case {
  const char* name;
  int taps;
  RemezBands bands;
};

std::vector<Case> Cases() {
  auto filter = [](int type, double f, double bw, double w) {
    RemezBands b;
    EXPECT_TRUE(RemezFilterBands(type, f, bw, w, &b));
    return b;
  };
  return {
      {"LowPassOdd", 31, filter(kRemezLowPass, 0.4, 0, 0.1)},
      {"LowPassEven", 32, filter(kRemezLowPass, 0.4, 0, 0.1)},
      {"LowPassLong", 127, filter(kRemezLowPass, 0.2, 0, 0.04)},
      {"HighPass", 33, filter(kRemezHighPass, 0.5, 0, 0.1)},
      {"BandPass", 41, filter(kRemezBandPass, 0.5, 0.2, 0.1)},
      {"BandPassEven", 40, filter(kRemezBandPass, 0.5, 0.2, 0.1)},
      {"BandStop", 41, filter(kRemezBandStop, 0.5, 0.2, 0.1)},
      {"FiveBands", 61,
       Bands({0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5}, {1, 0, 0.5, 0, 1}, {1, 5, 2, 5, 1})},
  };
}

TEST(RemezFirDesigner, DesignsAreSymmetricEquirippleAndMatchTheirReportedDeviation) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::vector<double> h(c.taps, 99.0);
    RemezDesign d;
    const int nfcns = RemezDesignBands(c.taps, c.bands, h.data(), &d);
    ASSERT_EQ(nfcns, c.taps / 2 + c.taps % 2);
    EXPECT_EQ(d.taps, c.taps);
    EXPECT_EQ(d.functions, nfcns);
    EXPECT_GT(d.iterations, 1);
    EXPECT_LT(d.iterations, 50);  // converged rather than stopped
    ASSERT_GT(d.deviation, 0);
    for (int n = 0; n < c.taps; ++n) EXPECT_EQ(h[n], h[c.taps - 1 - n]) << n;

    std::vector<double> perBand;
    const BandError e = Measure(h, c.bands, d.deviation, &perBand);
    // The error nowhere exceeds the levelled deviation (between the points of the design grid
    // by a little), and every band reaches it: the weights share the error in their ratio.
    EXPECT_LT(e.maximum, d.deviation * 1.03);
    for (double m : perBand) EXPECT_GT(m, d.deviation * 0.99);
    // Chebyshev: the best approximation by n cosines alternates at n + 1 points at least.
    EXPECT_GE(e.alternations, nfcns + 1);
  }
}

TEST(RemezFirDesigner, KnownResults) {
  // Equal weights and bands symmetric about a quarter of the sample rate give a half-band
  // filter: every second tap from the centre vanishes and the centre tap is 1/2 (to the
  // design grid, which is not quite symmetric about that frequency).
  {
    const RemezBands b = Bands({0, 0.2, 0.3, 0.5}, {1, 0}, {1, 1});
    std::vector<double> h(31);
    ASSERT_EQ(RemezDesignBands(31, b, h.data(), nullptr), 16);
    EXPECT_NEAR(h[15], 0.5, 2e-5);
    for (int m = 2; m <= 15; m += 2) EXPECT_NEAR(h[15 + m], 0.0, 2e-5) << m;
    for (int m = 1; m <= 15; m += 2) EXPECT_GT(std::fabs(h[15 + m]), 1e-3) << m;
  }
  // Kaiser's estimate of the length of an equiripple low pass from its ripples and transition,
  // N - 1 = (-20 log10 sqrt(dp ds) - 13) / (14.6 df), holds within a few taps.
  for (int taps : {25, 51, 101}) {
    SCOPED_TRACE(taps);
    std::vector<double> h(taps);
    RemezDesign d;
    ASSERT_GT(RemezDesignFilter(taps, 0.3, 0, 0.1, kRemezLowPass, h.data(), &d), 0);
    const double dp = d.deviation, ds = d.deviation / 10, df = 0.05;
    const double estimate = (-20 * std::log10(std::sqrt(dp * ds)) - 13) / (14.6 * df) + 1;
    EXPECT_NEAR(estimate, taps, 0.12 * taps);
  }
}

TEST(RemezFirDesigner, FilterKindsSetTheirBandsAndTapCounts) {
  struct Row {
    int type;
    double f, bw, w;
    std::vector<double> edges, desired, weight;
  };
  const Row rows[] = {
      {kRemezLowPass, 0.5, 0, 0.1, {0, 0.25, 0.3, 0.5}, {1, 0}, {1, 10}},
      {kRemezLowPass, 0.995, 0, 0.1, {0, 0.49, 0.495, 0.5}, {1, 0}, {1, 10}},
      {kRemezLowPass, 0.0, 0, 0.02, {0, 0.005, 0.015, 0.5}, {1, 0}, {1, 10}},
      {kRemezHighPass, 0.5, 0, 0.1, {0, 0.2, 0.25, 0.5}, {0, 1}, {10, 1}},
      {kRemezHighPass, 0.0, 0, 0.1, {0, 0.005, 0.01, 0.5}, {0, 1}, {10, 1}},
      {kRemezBandPass, 0.5, 0.2, 0.1, {0, 0.15, 0.2, 0.3, 0.35, 0.5}, {0, 1, 0}, {10, 1, 10}},
      {kRemezBandStop, 0.5, 0.2, 0.1, {0, 0.15, 0.2, 0.3, 0.35, 0.5}, {1, 0, 1}, {1, 10, 1}},
      {kRemezBandStop, 0.97, 0.2, 0.1, {0, 0.385, 0.435, 0.49, 0.495, 0.5}, {1, 0, 1}, {1, 10, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.type) + " at " + std::to_string(r.f));
    RemezBands b;
    ASSERT_TRUE(RemezFilterBands(r.type, r.f, r.bw, r.w, &b));
    ASSERT_EQ(b.count, int(r.desired.size()));
    for (int i = 0; i < 2 * b.count; ++i) EXPECT_NEAR(b.edges[i], r.edges[i], 1e-12) << i;
    for (int i = 0; i < b.count; ++i) {
      EXPECT_EQ(b.desired[i], r.desired[i]);
      EXPECT_EQ(b.weight[i], r.weight[i]);
    }
  }
  RemezBands untouched;
  EXPECT_FALSE(RemezFilterBands(4, 0.5, 0, 0.1, &untouched));
  EXPECT_EQ(untouched.count, 0);

  EXPECT_EQ(RemezFilterTaps(200, kRemezLowPass), 128);
  EXPECT_EQ(RemezFilterTaps(4, kRemezLowPass), 9);
  EXPECT_EQ(RemezFilterTaps(64, kRemezHighPass), 63);
  EXPECT_EQ(RemezFilterTaps(64, kRemezBandStop), 63);
  EXPECT_EQ(RemezFilterTaps(64, kRemezBandPass), 64);
  std::vector<double> h(128);
  RemezDesign d;
  EXPECT_EQ(RemezDesignFilter(200, 0.5, 0, 0.05, kRemezLowPass, h.data(), &d), 64);
  EXPECT_EQ(d.taps, 128);
  EXPECT_EQ(RemezDesignFilter(64, 0.5, 0, 0.1, kRemezHighPass, h.data(), &d), 32);
  EXPECT_EQ(d.taps, 63);
}

TEST(RemezFirDesigner, UnusableRequestsLeaveTheOutputAsItWas) {
  const RemezBands good = Bands({0, 0.2, 0.3, 0.5}, {1, 0}, {1, 10});
  const RemezBands unusable[] = {
      Bands({0, 0.3, 0.2, 0.5}, {1, 0}, {1, 10}),    // transitions cross
      Bands({0, 0.2, 0.2, 0.5}, {1, 0}, {1, 10}),    // no transition
      Bands({0, 0.2, 0.3, 0.6}, {1, 0}, {1, 10}),    // beyond the Nyquist frequency
      Bands({-0.1, 0.2, 0.3, 0.5}, {1, 0}, {1, 10}),
      Bands({0, 0.2, 0.3, 0.5}, {1, 0}, {1, 0}),     // a band without weight
      Bands({0, NAN, 0.3, 0.5}, {1, 0}, {1, 10}),
      Bands({0, 0.2, 0.3, 0.5}, {1, INFINITY}, {1, 10}),
      Bands({}, {}, {}),
      Bands({0.0, 0.001, 0.499, 0.5}, {1, 0}, {1, 1}),  // too few grid points for the cosines
  };
  std::vector<double> h(kRemezMaxTaps, 7.0);
  RemezDesign d{1, 2, 3, 4.0};
  for (const RemezBands& b : unusable) EXPECT_EQ(RemezDesignBands(31, b, h.data(), &d), 0);
  EXPECT_EQ(RemezDesignBands(8, good, h.data(), &d), 0);
  EXPECT_EQ(RemezDesignBands(129, good, h.data(), &d), 0);
  EXPECT_EQ(RemezDesignBands(31, good, nullptr, &d), 0);
  EXPECT_EQ(RemezDesignFilter(31, 0.5, 0, 0.1, 4, h.data(), &d), 0);
  for (double v : h) EXPECT_EQ(v, 7.0);
  EXPECT_EQ(d.taps, 1);
  EXPECT_EQ(d.deviation, 4.0);
}

TEST(RemezFirDesigner, DesignsOnSeveralThreadsMatchTheSameDesignsOneAtATime) {
  const std::vector<Case> cases = Cases();
  std::vector<std::vector<double>> serial;
  for (const Case& c : cases) {
    serial.emplace_back(c.taps);
    RemezDesignBands(c.taps, c.bands, serial.back().data(), nullptr);
  }
  std::vector<std::vector<double>> parallel(cases.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < cases.size(); ++i)
    threads.emplace_back([&, i] {
      for (int repeat = 0; repeat < 3; ++repeat) {
        parallel[i].assign(cases[i].taps, 0.0);
        RemezDesignBands(cases[i].taps, cases[i].bands, parallel[i].data(), nullptr);
      }
    });
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(parallel[i], serial[i]) << cases[i].name;
}

}  // namespace
