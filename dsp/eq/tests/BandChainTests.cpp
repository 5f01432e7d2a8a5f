// The bands in series over blocks against the same bands sample by sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/eq/BandChain.h"

namespace {

constexpr double kFs = 48000;
constexpr int kBands = 12;

struct BandCase {
  int32_t type, channel, slope;
  bool gliding;  // set up again with smoothing, so that it glides through the signal
};
using Chain = BandCase[kBands];

// Runs of settled section bands on both channels (joined into longer series), broken by a kit
// design, a one-channel band, a gliding band, "A-Flat Tilt" and a mid/side band.
const Chain kMixedChain = {
    {0, 0, 0, false}, {3, 0, 1, false}, {8, 0, 0, false}, {10, 0, 3, false}, {0, 0, 0, false}, {2, 0, 6, false},
    {0, 1, 0, false}, {4, 0, 0, true},  {6, 0, 0, false}, {0, 3, 0, false},  {7, 0, 2, false}, {0, 4, 1, false},
};
// Section bands on both channels, shelves gliding alike among them: one series between the
// designs they share.
const Chain kGlidingChain = {
    {0, 0, 0, false}, {3, 0, 0, true}, {8, 0, 0, false}, {4, 0, 0, true}, {0, 0, 0, false}, {2, 0, 6, false},
    {3, 0, 0, true},  {7, 0, 2, false}, {4, 0, 0, true}, {1, 0, 3, false}, {0, 0, 0, false}, {5, 0, 0, false},
};

std::vector<double> Noise(size_t n, uint32_t seed) {
  std::vector<double> x(n);
  for (double& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = (int(seed >> 8) - (1 << 23)) / double(1 << 23);
  }
  return x;
}

TEST(FilterBandChain, BlocksGiveTheValuesOfTheBandsSampleBySample) {
  for (const Chain* chain : {&kMixedChain, &kGlidingChain}) {
  SCOPED_TRACE(chain == &kMixedChain ? "mixed chain" : "gliding chain");
  CEqBandFilter first[kBands], second[kBands];
  int32_t active[kBands], solo[kBands] = {}, channel[kBands];
  for (int b = 0; b < kBands; ++b) {
    const BandCase& c = (*chain)[b];
    active[b] = 1;
    channel[b] = c.channel;
    for (CEqBandFilter* band : {&first[b], &second[b]}) {
      band->Setup(c.type, 200.0 + 900.0 * b, -5.0, 1.2, c.slope, kFs, false, c.gliding);
      if (c.gliding) band->Setup(c.type, 200.0 + 900.0 * b, 9.0, 1.2, c.slope, kFs, false, true);
    }
  }
  CEqBandFilter firstSteps[kBands], secondSteps[kBands];
  std::copy(first, first + kBands, firstSteps);
  std::copy(second, second + kBands, secondSteps);
  const EqBandRouting routing{kBands, active, solo, channel};

  const std::vector<double> left = Noise(900, 3), right = Noise(900, 5);
  std::vector<double> x0 = left, x1 = right;
  for (int from = 0, n = 1; from < int(x0.size()); from += n, n = n * 2 + 1) {
    n = std::min(n, int(x0.size()) - from);
    FilterBandChain(routing, EqBandPass::kLeftRight, first, second, x0.data() + from, x1.data() + from, n);
    FilterBandChain(routing, EqBandPass::kMidSide, first, second, x0.data() + from, x1.data() + from, n);
  }
  for (size_t i = 0; i < left.size(); ++i) {
    double l = left[i], r = right[i];
    for (int b = 0; b < kBands; ++b) {
      if (channel[b] == 0 || channel[b] == 1) l = firstSteps[b].ProcessSample(l);
      if (channel[b] == 0 || channel[b] == 2) r = secondSteps[b].ProcessSample(r);
    }
    for (int b = 0; b < kBands; ++b) {
      if (channel[b] == 3) l = firstSteps[b].ProcessSample(l);
      if (channel[b] == 4) r = secondSteps[b].ProcessSample(r);
    }
    // Pairs of sections run as vector steps, within rounding of the noise's scale.
    ASSERT_NEAR(x0[i], l, 1e-12) << "sample " << i;
    ASSERT_NEAR(x1[i], r, 1e-12) << "sample " << i;
  }
  }
}

// Bands gliding apart (each value, several types) share their design points: each band's
// response stays within 0.05 dB of a design at its values, sample after sample, and its right
// channel has the left's design.
TEST(FilterBandChain, BandsThatGlideApartStayWithinFiveHundredthsOfADbOfADesignAtTheirValues) {
  struct Glide {
    int32_t type, slope;
    double f0, f1, g0, g1, q0, q1;
  };
  const Glide glides[] = {
      {0, 0, 1000, 1000, 6, -6, 1, 1},   {0, 0, 200, 3000, 12, 12, 4, 4}, {3, 0, 100, 1000, -12, 12, 0.7, 0.7},
      {4, 0, 6000, 2000, 9, -9, 1.5, 0.5}, {2, 3, 20000, 2000, 0, 0, 0.7, 0.7}, {0, 0, 2000, 2000, -9, -9, 0.5, 8},
      {7, 1, 500, 2000, 0, 0, 2, 2},     {0, 0, 8000, 8000, 3, 3, 1, 1},
  };
  constexpr int kGlides = 8;
  CEqBandFilter first[kGlides], second[kGlides], reference;
  int32_t active[kGlides], solo[kGlides] = {}, channel[kGlides] = {};
  for (int b = 0; b < kGlides; ++b) {
    const Glide& c = glides[b];
    active[b] = 1;
    for (CEqBandFilter* band : {&first[b], &second[b]}) {
      band->Setup(c.type, c.f0, c.g0, c.q0, c.slope, kFs, true, true);
      band->Setup(c.type, c.f1, c.g1, c.q1, c.slope, kFs, true, true);
    }
  }
  const EqBandRouting routing{kGlides, active, solo, channel};
  std::vector<double> grid;
  for (double f = 20; f < 20000; f *= 1.5) grid.push_back(f);
  const std::vector<double> left = Noise(4096, 7), right = Noise(4096, 11);
  double worst = 0;
  std::vector<double> x0(64), x1(64);
  for (int n = 0, block = 1; n < int(0.4 * kFs); n += block) {
    block = 1 + (block * 7 + 3) % 40;
    std::copy_n(left.begin() + n % 4000, block, x0.begin());
    std::copy_n(right.begin() + n % 4000, block, x1.begin());
    FilterBandChain(routing, EqBandPass::kLeftRight, first, second, x0.data(), x1.data(), block);
    ASSERT_TRUE(std::isfinite(x0[size_t(block - 1)]) && std::isfinite(x1[size_t(block - 1)]));
    for (int b = 0; b < kGlides; ++b) {
      const CEqBandFilter& band = first[b];
      if (!band.IsGliding()) continue;
      reference = band;
      reference.Design(glides[b].type, band.smoothFrequency.state, band.smoothGain.state, band.smoothQ.state,
                       glides[b].slope, kFs);
      for (double f : grid) {
        const double expected = reference.ResponseDb(f, kFs);
        if (expected > -60) worst = std::max(worst, std::abs(band.ResponseDb(f, kFs) - expected));
        ASSERT_EQ(second[b].ResponseDb(f, kFs), band.ResponseDb(f, kFs)) << "band " << b << " at " << f << " Hz";
      }
    }
  }
  EXPECT_LT(worst, 0.05);
}

}  // namespace
