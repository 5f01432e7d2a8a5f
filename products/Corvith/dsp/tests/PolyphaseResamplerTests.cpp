#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/CFractionalResampler.h"
#include "framework/dsp/CResamplerChain.h"
#include "products/Corvith/dsp/OversamplingLatency.h"
#include "products/Corvith/dsp/PolyphaseResampler.h"

namespace {

constexpr double kPi = std::numbers::pi;

double Tone(double f, double fs, double t) { return std::sin(2 * kPi * f * t / fs); }

std::vector<double> Sine(double f, double fs, int count) {
  std::vector<double> x(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) x[size_t(n)] = Tone(f, fs, n);
  return x;
}

// The stage on the 673-phase design, fed in blocks; what it gives, in one array.
std::vector<double> RunStage(CFractionalResampler& r, const std::vector<double>& x, int block) {
  std::vector<double> y(x.size() * 3 + 16);
  size_t n = 0;
  for (size_t i = 0; i < x.size(); i += size_t(block))
    n += size_t(r.Process(x.data() + i, y.data() + n, int(std::min(size_t(block), x.size() - i))));
  y.resize(n);
  return y;
}

// Largest difference from the tone at output j's input time phase + j x step, from output `from`
// on, in dB of the tone's amplitude.
double ErrorDb(const std::vector<double>& y, size_t from, double f, double fs, double step, double phase) {
  double worst = 0;
  for (size_t j = from; j < y.size(); ++j) worst = std::max(worst, std::abs(y[j] - Tone(f, fs, phase + double(j) * step)));
  return 20 * std::log10(worst);
}

TEST(PolyphaseResampler, EveryPhaseOfTheTableSumsToOne) {
  const PolyphaseDesign& d = PolyphaseResampler::Design();
  ASSERT_EQ(d.phases, 673);
  ASSERT_EQ(d.taps, 24);
  auto c = [&](int entry, int tap, int k) { return d.table[entry * PolyphaseResampler::kEntryLength + 3 * tap + k]; };
  for (int j = 0; j < PolyphaseResampler::kEntries; ++j) {
    double sum = 0;
    for (int t = 0; t < 24; ++t) sum += c(j, t, 0);
    ASSERT_NEAR(sum, 1.0, 1e-12) << "entry " << j;
  }
  // Between the entries too: each quadratic runs into the next entry, whose taps also sum to 1.
  double worstSum = 0, worstJoin = 0;
  for (int j = 0; j < PolyphaseResampler::kPhases; ++j)
    for (double t : {0.25, 0.5, 0.75, 1.0}) {
      double sum = 0;
      for (int k = 0; k < 24; ++k) sum += c(j, k, 0) + (c(j, k, 1) + c(j, k, 2) * t) * t;
      worstSum = std::max(worstSum, std::abs(sum - 1));
      if (t == 1.0)
        for (int k = 0; k < 24; ++k)
          worstJoin = std::max(worstJoin, std::abs(c(j, k, 0) + c(j, k, 1) + c(j, k, 2) - c(j + 1, k, 0)));
    }
  EXPECT_LT(worstSum, 1e-12);
  EXPECT_LT(worstJoin, 2e-8);
  // Phase 0 passes tap 11 alone.
  for (int k = 0; k < 24; ++k) EXPECT_NEAR(c(0, k, 0), k == 11 ? 1.0 : 0.0, 1e-12) << "tap " << k;
  // A window given in place of the built-in one replaces it; the built-in one is that of half length 12.
  std::vector<double> own(size_t(PolyphaseResampler::kEntries) * PolyphaseResampler::kEntryLength);
  const double same[2] = {12.55262798, -1.51553897};
  PolyphaseResampler::BuildKernelTable(own.data(), same);
  EXPECT_TRUE(std::equal(own.begin(), own.begin() + 674 * PolyphaseResampler::kEntryLength, d.table));
  const double other[2] = {4.0, 1.0};
  PolyphaseResampler::BuildKernelTable(own.data(), other);
  EXPECT_NE(own[300 * PolyphaseResampler::kEntryLength + 3 * 5], c(300, 5, 0));
}

// The fraction moves the interpolation point forward: with ratio 1 and initial phase p, output m
// is the input at m + p. The table read the other way round would put it at m + 1 - p.
TEST(PolyphaseResampler, InitialPhaseDelaysByTheFractionAtRatioOne) {
  for (double p : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9}) {
    CFractionalResampler r;
    r.Setup(44100, 44100, p, PolyphaseResampler::Design());
    const std::vector<double> y = RunStage(r, Sine(1000, 44100, 8000), 256);
    EXPECT_LT(ErrorDb(y, 24, 1000, 44100, 1.0, p), -100) << "phase " << p;
  }
}

TEST(PolyphaseResampler, RatioOneWaitsTwelveSamplesThenGivesOnePerInput) {
  CFractionalResampler r;
  r.Setup(48000, 48000, 0, PolyphaseResampler::Design());
  EXPECT_EQ(r.LatencySamples(), 12);
  const std::vector<double> x = Sine(997, 48000, 200);
  std::vector<double> y;
  for (size_t i = 0; i < x.size(); ++i) {
    double out[4];
    const int n = r.Process(&x[i], out, 1);
    ASSERT_EQ(n, i < 12 ? 0 : 1) << "input " << i;
    y.insert(y.end(), out, out + n);
  }
  // Phase 0 is the identity: output m is input m.
  for (size_t m = 0; m < y.size(); ++m) ASSERT_NEAR(y[m], x[m], 1e-14) << m;

  // A chain whose last stage runs this design counts its 12 samples.
  CResamplerChain chain30, chain24;
  ASSERT_TRUE(chain30.Setup(44100, 88200, 512, 0.5, 64.08, 0, false));
  ASSERT_TRUE(chain24.Setup(44100, 88200, 512, 0.5, 64.08, 0, false, PolyphaseResampler::Design()));
  ASSERT_NE(chain24.fractional, nullptr);
  EXPECT_EQ(chain24.fractional->design, &PolyphaseResampler::Design());
  EXPECT_EQ(chain24.LatencySamples(), (chain24.stages[0]->latency + 12) / 2);
  EXPECT_EQ(chain30.LatencySamples(), (chain30.stages[0]->latency + 15) / 2);
}

TEST(PolyphaseResampler, AShortBlockOnAFreshStageStaysBufferedForTheNext) {
  const std::vector<double> x = Sine(1000, 44100, 64);
  for (int first = 1; first <= 12; ++first) {
    CFractionalResampler r;
    r.Setup(44100, 44100, 0, PolyphaseResampler::Design());
    double y[64];
    ASSERT_EQ(r.Process(x.data(), y, first), 0) << first;
    EXPECT_EQ(r.buffered, first);
    // The next block completes the taps: outputs start with input 0.
    const int n = r.Process(x.data() + first, y, 13);
    ASSERT_EQ(n, first + 1) << first;
    for (int m = 0; m < n; ++m) EXPECT_NEAR(y[m], x[size_t(m)], 1e-14) << first << " " << m;
  }
}

// At 44.1 to 48 kHz a 1 kHz tone comes out as the tone at the output times; a call of more than
// 1000 outputs re-anchors once, at its end, and the next call goes on where it left off.
TEST(PolyphaseResampler, ConvertsAToneCleanlyAcrossTheReanchoring) {
  const double step = 44100.0 / 48000.0;
  const std::vector<double> x = Sine(1000, 44100, 30000);
  CFractionalResampler r;
  r.Setup(44100, 48000, 0, PolyphaseResampler::Design());
  std::vector<double> y(40000);
  const int first = r.Process(x.data(), y.data(), 3000);
  ASSERT_GT(first, 1000);
  EXPECT_EQ(r.outputCounter, 0);
  EXPECT_EQ(r.lastPosition, 0);
  EXPECT_EQ(r.base, r.phase);
  int n = first;
  for (size_t i = 3000; i < x.size(); i += 700)
    n += r.Process(x.data() + i, y.data() + n, int(std::min<size_t>(700, x.size() - i)));
  y.resize(size_t(n));
  EXPECT_NEAR(double(n), (30000 - 12) / step, 2);
  EXPECT_LT(ErrorDb(y, 24, 1000, 44100, step, 0), -100);
  // Across the first call's end in particular.
  EXPECT_LT(ErrorDb(std::vector<double>(y.begin(), y.begin() + first + 8), size_t(first) - 8, 1000, 44100, step, 0), -100);

  // Blocks of another length re-anchor elsewhere and give the same samples (but for the rounding
  // of the positions).
  CFractionalResampler other;
  other.Setup(44100, 48000, 0, PolyphaseResampler::Design());
  const std::vector<double> z = RunStage(other, x, 97);
  ASSERT_EQ(z.size(), y.size());
  for (size_t j = 0; j < y.size(); ++j) ASSERT_NEAR(z[j], y[j], 1e-9) << j;
}

// After a clear the chain's output is aligned with its input and LatencySamples late.
TEST(PolyphaseResampler, ChainsCountTheLatencyTheirOutputLags) {
  const double pairs[][2] = {{44100, 48000}, {48000, 44100}, {192000, 44100}, {88200, 48000}, {32000, 44100}};
  for (const auto& p : pairs) {
    CResamplerChain chain;
    const int block = 480;
    ASSERT_TRUE(chain.Setup(p[0], p[1], block, 0.5, 64.08, 0, true, PolyphaseResampler::Design()));
    ASSERT_NE(chain.fractional, nullptr);
    chain.Clear();
    const int latency = chain.LatencySamples();
    const int count = latency + 20 * block;
    std::vector<double> x(size_t(count), 0.0);
    x[0] = 1.0;
    std::vector<double> y;
    for (int i = 0; i < count; i += block) {
      const double* out = nullptr;
      const int m = chain.Process(x.data() + i, std::min(block, count - i), &out);
      y.insert(y.end(), out, out + m);
    }
    const double ratio = p[1] / p[0];
    EXPECT_NEAR(double(y.size()), (count - latency) * ratio, 1.0 + std::max(1.0, ratio)) << p[0] << " -> " << p[1];
    ASSERT_GT(y.size(), 8u);
    const auto peak = std::max_element(y.begin(), y.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(peak - y.begin(), 1) << p[0] << " -> " << p[1];
  }
}

TEST(GetOversamplingLatency, HalvesTheDownChainsLatencyPerDoublingAndIsZeroWithoutOversampling) {
  const double fs = 48000;
  CResamplerChain down2, down4, down8;
  ASSERT_TRUE(down2.Setup(2 * fs, fs, 1024, 0.5, 64.08, 0, true, PolyphaseResampler::Design()));
  ASSERT_TRUE(down4.Setup(4 * fs, fs, 2048, 0.5, 64.08, 0, true, PolyphaseResampler::Design()));
  ASSERT_TRUE(down8.Setup(8 * fs, fs, 4096, 0.5, 64.08, 0, true, PolyphaseResampler::Design()));
  const int l2 = down2.LatencySamples(), l4 = down4.LatencySamples(), l8 = down8.LatencySamples();
  ASSERT_GT(l2, 0);
  EXPECT_EQ(GetOversamplingLatency(2, &down2), l2);
  EXPECT_EQ(GetOversamplingLatency(4, &down4), l4 / 2);
  EXPECT_EQ(GetOversamplingLatency(8, &down8), l8 / 4);
  // Factor 1 reports nothing, whatever chain is there.
  EXPECT_EQ(GetOversamplingLatency(1, &down8), 0);
  EXPECT_EQ(GetOversamplingLatency(0, &down2), 0);
  EXPECT_EQ(GetOversamplingLatency(2, nullptr), 0);
}

}  // namespace
