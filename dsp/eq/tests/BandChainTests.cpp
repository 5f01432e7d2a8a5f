// The bands in series over blocks against the same bands sample by sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dsp/eq/BandChain.h"

namespace {

constexpr double kFs = 48000;
constexpr int kBands = 12;

struct BandCase {
  int32_t type, channel, slope;
  bool gliding;  // set up again with smoothing, so that it glides through the signal
};

// Runs of settled section bands on both channels (joined into longer series), broken by a kit
// design, a one-channel band, a gliding band, "A-Flat Tilt" and a mid/side band.
const BandCase kChain[kBands] = {
    {0, 0, 0, false}, {3, 0, 1, false}, {8, 0, 0, false}, {10, 0, 3, false}, {0, 0, 0, false}, {2, 0, 6, false},
    {0, 1, 0, false}, {4, 0, 0, true},  {6, 0, 0, false}, {0, 3, 0, false},  {7, 0, 2, false}, {0, 4, 1, false},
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
  CEqBandFilter first[kBands], second[kBands];
  int32_t active[kBands], solo[kBands] = {}, channel[kBands];
  for (int b = 0; b < kBands; ++b) {
    const BandCase& c = kChain[b];
    active[b] = 1;
    channel[b] = c.channel;
    for (CEqBandFilter* band : {&first[b], &second[b]}) {
      band->Setup(c.type, 200.0 + 900.0 * b, b % 2 ? 4.0 : -5.0, 1.2, c.slope, kFs, false, c.gliding);
      if (c.gliding) band->Setup(c.type, 3000.0, 9.0, 0.8, c.slope, kFs, false, true);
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

}  // namespace
