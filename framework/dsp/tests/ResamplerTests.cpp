#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/COversampler.h"
#include "framework/dsp/ProcessingLatency.h"
#include "framework/dsp/CResamplerChain.h"
#include "framework/dsp/FractionalDelayTable.h"
#include "framework/dsp/PackedRealDft.h"
#include "framework/dsp/RealDftSetup.h"
#include "framework/dsp/tests/SignalProbe.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Runs a whole signal through a chain in blocks and collects what comes out.
std::vector<double> RunChain(CResamplerChain& chain, const std::vector<double>& input, int block) {
  std::vector<double> out;
  for (size_t i = 0; i < input.size(); i += block) {
    const int n = int(std::min<size_t>(block, input.size() - i));
    const double* y = nullptr;
    const int m = chain.Process(input.data() + i, n, &y);
    out.insert(out.end(), y, y + m);
  }
  return out;
}

std::vector<double> Sine(double f, double fs, int count) {
  std::vector<double> x(count);
  for (int n = 0; n < count; ++n) x[n] = std::sin(2 * kPi * f * n / fs);
  return x;
}

// Sine and cosine parts of the tone at f in y[from ..], by least squares.
std::pair<double, double> FitTone(const std::vector<double>& y, size_t from, double f, double fs) {
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  const double w = 2 * kPi * f / fs;
  for (size_t n = from; n < y.size(); ++n) {
    const double s = std::sin(w * double(n)), c = std::cos(w * double(n));
    ss += s * s; sc += s * c; cc += c * c; ys += y[n] * s; yc += y[n] * c;
  }
  const double det = ss * cc - sc * sc;
  return {(ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det};
}

double ToneAmplitude(const std::vector<double>& y, size_t from, double f, double fs) {
  const auto [a, b] = FitTone(y, from, f, fs);
  return std::hypot(a, b);
}

double PeakFrom(const std::vector<double>& y, size_t from) {
  double peak = 0;
  for (size_t n = from; n < y.size(); ++n) peak = std::max(peak, std::abs(y[n]));
  return peak;
}

// Peak of what remains of y[from ..] once the tone at f is taken out.
double ResidualPeak(const std::vector<double>& y, size_t from, double f, double fs) {
  const auto [a, b] = FitTone(y, from, f, fs);
  const double w = 2 * kPi * f / fs;
  double peak = 0;
  for (size_t n = from; n < y.size(); ++n)
    peak = std::max(peak, std::abs(y[n] - a * std::sin(w * double(n)) - b * std::cos(w * double(n))));
  return peak;
}

// The kernel's taps, back from its stored spectrum.
std::vector<double> KernelTaps(const CResampleKernel& k) {
  const int n = 2 * k.BlockLength();
  std::vector<double> a(k.spectrum, k.spectrum + n);
  CRealDftSetup* setup = AcquireRealDftSetup(k.order + 1);
  PackedRealDft(n, -1, a.data(), setup->ip, setup->w);
  ReleaseRealDftSetup(setup);
  a.resize(k.tapCount);
  return a;
}

struct KernelCase {
  double a, b, att;
};

TEST(CResampleKernel, ReachesItsStopBandAttenuationWithinItsTransition) {
  const KernelCase cases[] = {
      {0.5, 0.5, 64.08}, {0.5, 34, 64.08}, {0.5, 45, 64.08}, {0.459375, 0.5, 64.08},
      {0.25, 20, 90}, {0.5, 5, 120}, {0.5, 30, 180},  {0.4, 12, 50},
  };
  int key = 1000;
  for (const auto& c : cases) {
    CResampleKernel* k = AcquireSharedResampleKernel(c.a, c.b, c.att, key++, nullptr);
    ASSERT_NE(k, nullptr);
    const std::vector<double> taps = KernelTaps(*k);
    // Symmetric about the kernel delay.
    EXPECT_EQ(k->tapCount, 2 * k->kernelDelay + 1);
    for (int i = 0; i < k->kernelDelay; ++i) ASSERT_NEAR(taps[i], taps[k->tapCount - 1 - i], 1e-15);
    double dc = 0;
    for (double t : taps) dc += t;
    const double edge = c.a * 0.5;                   // cycles per sample: the stop band starts here
    const double pass = edge * (1 - c.b * 0.01);     // and the pass band ends here
    double worstStop = 0, passMin = 1e9, passMax = 0;
    const int points = 6000;
    for (int i = 0; i <= points; ++i) {
      const double f = 0.5 * i / points;
      const double g = std::abs(probe::Dft(taps, f, 1.0)) / dc;
      if (f >= edge) worstStop = std::max(worstStop, g);
      if (f <= pass) {
        passMin = std::min(passMin, g);
        passMax = std::max(passMax, g);
      }
    }
    // Just above the edge the first side lobe is the largest: sample it finely.
    for (int i = 0; i <= 400; ++i) {
      const double f = edge + (0.5 - edge) * i / 40000.0;
      worstStop = std::max(worstStop, std::abs(probe::Dft(taps, f, 1.0)) / dc);
    }
    EXPECT_LT(20 * std::log10(worstStop), -c.att) << "a " << c.a << " b " << c.b << " att " << c.att;
    EXPECT_LT(20 * std::log10(passMax / passMin), 2 * 8.7 * std::pow(10.0, -c.att / 20)) << "ripple";
    ReleaseSharedResampleKernel(k);
  }
}

TEST(ResampleKernelCache, SharesOneKernelPerParameterSetWithAReferenceCount) {
  CResampleKernel* first = AcquireSharedResampleKernel(0.5, 45, 60, 7, nullptr);
  CResampleKernel* second = AcquireSharedResampleKernel(0.5, 45, 60, 7, nullptr);
  CResampleKernel* otherKey = AcquireSharedResampleKernel(0.5, 45, 60, 8, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->refCount, 2);
  EXPECT_NE(otherKey, first);
  {
    // A stage holds one reference from construction to destruction.
    CResampleStage stage(AcquireSharedResampleKernel(0.5, 45, 60, 7, nullptr), CResampleStage::kDown, 0);
    EXPECT_EQ(first->refCount, 3);
  }
  EXPECT_EQ(first->refCount, 2);
  ReleaseSharedResampleKernel(second);
  EXPECT_EQ(first->refCount, 1);
  ReleaseSharedResampleKernel(first);
  EXPECT_EQ(first->refCount, 0);
  // Still cached: asked again, the same node comes back.
  EXPECT_EQ(AcquireSharedResampleKernel(0.5, 45, 60, 7, nullptr), first);
  ReleaseSharedResampleKernel(first);
  ReleaseSharedResampleKernel(otherKey);
}

TEST(ResampleKernelCache, EvictsOnlyUnreferencedKernelsBeyondNinetySix) {
  // Small kernels (wide transition, low attenuation) keep this quick.
  std::vector<CResampleKernel*> held;
  for (int key = 0; key < 100; ++key) held.push_back(AcquireSharedResampleKernel(0.5, 45, 50, 5000 + key, nullptr));
  const int heldCount = SharedResampleKernelCount();
  EXPECT_GE(heldCount, 100);
  // Every held kernel survived the others' arrival: asking again finds each of them.
  for (int key = 0; key < 100; ++key) {
    EXPECT_EQ(AcquireSharedResampleKernel(0.5, 45, 50, 5000 + key, nullptr), held[key]);
    EXPECT_EQ(held[key]->refCount, 2);
    ReleaseSharedResampleKernel(held[key]);
    ReleaseSharedResampleKernel(held[key]);
  }
  // Unreferenced now: each new kernel takes the place of the least recently used one.
  for (int key = 0; key < 200; ++key)
    ReleaseSharedResampleKernel(AcquireSharedResampleKernel(0.5, 45, 50, 7000 + key, nullptr));
  EXPECT_EQ(SharedResampleKernelCount(), heldCount);
}

TEST(ResampleKernelCache, ConcurrentSetUpsShareTheirKernels) {
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  std::vector<CResamplerChain> chains(kThreads);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&chains, t] { chains[t].Setup(48000, 96000, 256, 0.5, 64.08, 42, true); });
  for (auto& th : threads) th.join();
  CResampleKernel* k = chains[0].stages[0]->kernel;
  for (auto& c : chains) EXPECT_EQ(c.stages[0]->kernel, k);
  EXPECT_EQ(k->refCount, kThreads);
}

// A stage's output is the direct convolution of its kernel's taps with its input (zero-stuffed
// at twice the gain when doubling, every other output kept when halving), delayed by its latency
// less the block it holds back, whatever the lengths of the blocks it is given. The kernels
// cover both forms (short ones convolve in the time domain) and, halving, both parities of the
// kept outputs in each; the FFT form in both precisions. Double stays within rounding; single
// precision within 1e-6 of the peak, below -120 dB (measured up to 3e-7 here; its transforms
// are bounded at 1.5e-6 of the input's norm).
TEST(CResampleStage, GivesTheDirectConvolutionOfItsKernel) {
  struct StageCase {
    double b, att;
    int32_t mode;
  };
  const StageCase cases[] = {{34, 64.08, CResampleStage::kUp},   {4, 63.5, CResampleStage::kUp},
                             {34, 64.08, CResampleStage::kDown}, {45, 64.08, CResampleStage::kDown},
                             {4, 63.5, CResampleStage::kDown},   {4, 63, CResampleStage::kDown},
                             {45, 63, CResampleStage::kDown},    {45, 64.08, CResampleStage::kSameRate},
                             {0.5, 64.08, CResampleStage::kUp},  {0.5, 64.08, CResampleStage::kDown}};
  const int blocks[] = {1, 7, 64, 333, 1000};
  bool parities[3][2] = {};  // by form (FFT, time domain, FFT in floats) and parity
  uint32_t seed = 3;
  for (const bool single : {false, true})
  for (const StageCase& c : cases) {
    CResampleStage stage(AcquireSharedResampleKernel(0.5, c.b, c.att, 11, nullptr), c.mode, 0, single);
    ASSERT_TRUE(stage.Ready());
    const bool inFloats = single && !stage.direct;
    EXPECT_EQ(stage.floatDft != nullptr, inFloats);
    const std::vector<double> h = KernelTaps(*stage.kernel);
    const int up = c.mode == CResampleStage::kUp ? 2 : 1, step = c.mode == CResampleStage::kDown ? 2 : 1;
    std::vector<double> x(size_t(6 * stage.blockLength + 500));
    for (double& v : x) {
      seed = seed * 1664525u + 1013904223u;
      v = (int32_t(seed >> 8) - (1 << 23)) / double(1 << 23);
    }
    std::vector<double> y, piece(x.size() * 2);
    for (size_t at = 0, i = 0; at < x.size(); ++i) {
      const int n = int(std::min<size_t>(size_t(blocks[i % 5]), x.size() - at));
      const int got = stage.Process(x.data() + at, piece.data(), n);
      y.insert(y.end(), piece.begin(), piece.begin() + got);
      at += size_t(n);
    }
    if (c.mode == CResampleStage::kDown) parities[inFloats ? 2 : stage.direct][stage.latency & 1] = true;
    // Output t is the convolution at filter-rate position step t + latency - L.
    const int offset = stage.latency - stage.blockLength;
    double worst = 0, peak = 0;
    const size_t every = h.size() > 1000 ? 13 : 1;  // the longest kernel's sums at a sample of outputs
    for (size_t t = 0; t < y.size(); t += every) {
      const int position = int(step * t) + offset;
      double expected = 0;
      for (int k = 0; k < int(h.size()); ++k) {
        const int j = position - k;
        if (j >= 0 && j % up == 0 && j / up < int(x.size())) expected += h[size_t(k)] * up * x[size_t(j / up)];
      }
      worst = std::max(worst, std::abs(y[t] - expected));
      peak = std::max(peak, std::abs(expected));
    }
    EXPECT_NEAR(double(y.size()), double(x.size() * up - size_t(stage.latency)) / step, 1.0) << c.b << " mode " << c.mode;
    EXPECT_LT(worst, (inFloats ? 1e-6 : 1e-12) * peak) << c.b << " " << c.att << " mode " << c.mode << " float " << single;
  }
  for (const auto& form : parities) EXPECT_TRUE(form[0] && form[1]);
}

// In floats, samples far beyond float's range (a runaway filter before the stage) still give
// finite outputs, as in double, and a NaN is gone once the blocks that held it have passed.
TEST(CResampleStage, InFloatsHugeSamplesStayFiniteAndANaNPasses) {
  for (const int mode : {CResampleStage::kUp, CResampleStage::kDown, CResampleStage::kSameRate}) {
    CResampleStage stage(AcquireSharedResampleKernel(0.5, 4, 63.5, 11, nullptr), mode, 0, true);
    ASSERT_TRUE(stage.Ready() && stage.floatDft);
    const int n = stage.blockLength;
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(2 * n));
    size_t nonFinite = 0, lastNonFinite = 0, at = 0, perBlock = 0;
    for (int b = 0; b < 12; ++b) {
      for (int i = 0; i < n; ++i) x[size_t(i)] = b < 3 ? (i % 2 ? 1e300 : -1e40) : b == 3 && i == 5 ? NAN : 0.25;
      const int got = stage.Process(x.data(), y.data(), n);
      perBlock = size_t(got);
      for (int i = 0; i < got; ++i, ++at)
        if (!std::isfinite(y[size_t(i)])) {
          ++nonFinite;
          lastNonFinite = at;
        }
      if (b < 3) {
        EXPECT_EQ(nonFinite, 0u) << "mode " << mode;
      }
    }
    EXPECT_GT(nonFinite, 0u) << "mode " << mode;  // the NaN's frames
    EXPECT_LT(lastNonFinite + 4 * perBlock, at) << "mode " << mode;
  }
}

struct ChainCase {
  double fin, fout;
  bool pow2;
  std::vector<int> modes;
  std::vector<double> transitions;
  bool fractional;
};

TEST(CResamplerChain, BuildsTheStagesForEachRatePair) {
  const ChainCase cases[] = {
      {44100, 88200, true, {1}, {0.5}, false},
      {44100, 176400, true, {1, 1}, {0.5, 34}, false},
      {48000, 384000, true, {1, 1, 1}, {0.5, 34, 45}, false},
      {176400, 44100, true, {2, 2}, {34, 0.5}, false},
      {384000, 48000, true, {2, 2, 2}, {45, 34, 0.5}, false},
      {96000, 48000, true, {2}, {0.5}, false},
      {44100, 48000, true, {1}, {0.5}, true},
      {48000, 44100, true, {1}, {0.5}, true},
      {192000, 44100, true, {2, 0}, {34, 0.5}, true},
      {44100, 88200, false, {1}, {0.5}, true},
  };
  for (const auto& c : cases) {
    CResamplerChain chain;
    ASSERT_TRUE(chain.Setup(c.fin, c.fout, 512, 0.5, 64.08, 0, c.pow2));
    ASSERT_EQ(chain.stageCount, int(c.modes.size())) << c.fin << " -> " << c.fout;
    for (int i = 0; i < chain.stageCount; ++i) {
      EXPECT_EQ(chain.stages[i]->mode, c.modes[i]) << c.fin << " -> " << c.fout << " stage " << i;
      EXPECT_EQ(chain.stages[i]->kernel->b, c.transitions[i]) << c.fin << " -> " << c.fout << " stage " << i;
    }
    EXPECT_EQ(chain.fractional != nullptr, c.fractional) << c.fin << " -> " << c.fout;
  }
  // 44.1 to 48 kHz doubles with the cut-off at the input's Nyquist; 48 to 44.1 at the output's.
  CResamplerChain up, down;
  up.Setup(44100, 48000, 512, 0.5, 64.08, 0, true);
  down.Setup(48000, 44100, 512, 0.5, 64.08, 0, true);
  EXPECT_EQ(up.stages[0]->kernel->a, 0.5);
  EXPECT_DOUBLE_EQ(down.stages[0]->kernel->a, 44100 * 0.5 / 48000);
  EXPECT_DOUBLE_EQ(up.fractional->inputRate, 88200);
}

TEST(CResamplerChain, AChainTakingUpAnothersStreamGoesOnAsThatOneWould) {
  // FFT stages in both precisions and the time-domain ones, up and down; the streams part in
  // the middle of a frame (blocks of 300 against frames of 512).
  auto noise = [](int count, unsigned seed) {
    std::vector<double> x(static_cast<size_t>(count));
    for (double& v : x) v = ((seed = seed * 1664525u + 1013904223u) >> 8) / double(1 << 23) - 1;
    return x;
  };
  for (bool floats : {false, true}) {
    for (const auto& [from, to] : {std::pair{48000.0, 384000.0}, {384000.0, 48000.0}, {48000.0, 96000.0}, {96000.0, 48000.0}}) {
      SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to) + (floats ? " float" : " double"));
      CResamplerChain leader, taker;
      leader.floatTransforms = taker.floatTransforms = floats;
      ASSERT_TRUE(leader.Setup(from, to, 512, 0.5, 64.08, 0, true));
      ASSERT_TRUE(taker.Setup(from, to, 512, 0.5, 64.08, 0, true));
      // Past the latency, so that every stage holds signal when they part.
      const int latency = leader.LatencySamples();
      RunChain(leader, noise(latency + 2100, 1), 300);
      RunChain(taker, noise(latency + 900, 2), 300);  // another signal, and fewer samples
      ASSERT_TRUE(taker.TakeStreamOf(leader));
      const std::vector<double> after = noise(3000 + int(3000 * from / to), 3);
      const std::vector<double> led = RunChain(leader, after, 300), taken = RunChain(taker, after, 300);
      ASSERT_EQ(taken.size(), led.size());
      ASSERT_GE(led.size(), 3000u);
      for (size_t i = 0; i < led.size(); ++i) ASSERT_EQ(taken[i], led[i]) << i;
    }
  }
  // Of other designs or precisions, nothing is taken.
  CResamplerChain doubling, halving, steeper, floating;
  floating.floatTransforms = true;
  ASSERT_TRUE(doubling.Setup(48000, 96000, 512, 0.5, 64.08, 0, true));
  ASSERT_TRUE(halving.Setup(96000, 48000, 512, 0.5, 64.08, 0, true));
  ASSERT_TRUE(steeper.Setup(48000, 96000, 512, 0.5, 90, 0, true));
  ASSERT_TRUE(floating.Setup(48000, 96000, 512, 0.5, 64.08, 0, true));
  RunChain(halving, noise(2100, 1), 300);
  const CResampleStage::Position before = halving.stages[0]->Where();
  EXPECT_FALSE(halving.TakeStreamOf(doubling));
  EXPECT_FALSE(steeper.TakeStreamOf(doubling));
  EXPECT_FALSE(floating.TakeStreamOf(doubling));
  EXPECT_EQ(halving.stages[0]->Where().freeSpace, before.freeSpace);
  EXPECT_EQ(halving.stages[0]->Where().toSkip, before.toSkip);
}

TEST(CResamplerChain, EqualRatesPassTheInputThrough) {
  CResamplerChain chain;
  ASSERT_TRUE(chain.Setup(48000, 48000, 64, 0.5, 64.08, 0, true));
  double x[64] = {};
  const double* y = nullptr;
  EXPECT_EQ(chain.Process(x, 64, &y), 64);
  EXPECT_EQ(y, x);
  EXPECT_EQ(chain.LatencySamples(), 0);
}

// After a clear the chain returns its output aligned with its input but LatencySamples late:
// the number of outputs lags the inputs by that much, and an impulse comes out at output 0.
TEST(CResamplerChain, ReportedLatencyIsWhatTheOutputLags) {
  const double pairs[][2] = {{48000, 96000}, {96000, 48000}, {48000, 192000}, {192000, 48000},
                             {48000, 384000}, {384000, 48000}, {44100, 48000}, {48000, 44100},
                             {88200, 48000}, {192000, 44100}};
  for (const auto& p : pairs) {
    CResamplerChain chain;
    const int block = 480;
    ASSERT_TRUE(chain.Setup(p[0], p[1], block, 0.5, 64.08, 0, true));
    chain.Clear();
    const int latency = chain.LatencySamples();
    const int count = latency + 20 * block;
    std::vector<double> x(count, 0.0);
    x[0] = 1.0;
    const std::vector<double> y = RunChain(chain, x, block);
    const double ratio = p[1] / p[0];
    // The latency is counted in whole input samples, rounded down at each doubling.
    EXPECT_NEAR(double(y.size()), (count - latency) * ratio, 1.0 + std::max(1.0, ratio)) << p[0] << " -> " << p[1] << " latency " << latency;
    ASSERT_GT(y.size(), 8u);
    const auto peak = std::max_element(y.begin(), y.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(peak - y.begin(), 1) << p[0] << " -> " << p[1];
  }
}

struct RejectionCase {
  double fin, fout;
};

// Sines in the pass band come out at their level; sines that would fold or image come out at least
// the stop-band attenuation below.
TEST(CResamplerChain, PassBandIsFlatAndAliasesAreRejected) {
  const RejectionCase cases[] = {{96000, 48000}, {48000, 96000}, {192000, 48000}, {48000, 192000}, {44100, 48000}, {48000, 44100}};
  for (const auto& c : cases) {
    const double low = std::min(c.fin, c.fout);
    const double bandEdge = 0.5 * low;
    const double passEdge = 0.995 * bandEdge;
    CResamplerChain chain;
    ASSERT_TRUE(chain.Setup(c.fin, c.fout, 1024, 0.5, 64.08, 0, true));
    const int latency = chain.LatencySamples();
    const int count = latency + int(0.15 * c.fin);
    double passMin = 1e9, passMax = 0;
    for (double f : {50.0, 1000.0, 7777.0, 15000.0, 0.9 * passEdge, passEdge}) {
      chain.Clear();
      const std::vector<double> y = RunChain(chain, Sine(f, c.fin, count), 1024);
      const double g = ToneAmplitude(y, 4096, f, c.fout);
      passMin = std::min(passMin, g);
      passMax = std::max(passMax, g);
    }
    EXPECT_LT(20 * std::log10(passMax / passMin), 0.01) << c.fin << " -> " << c.fout;
    EXPECT_NEAR(20 * std::log10(passMax), 0.0, 0.01) << c.fin << " -> " << c.fout;

    // On the way down a tone above the output's Nyquist frequency must vanish; on the way up a
    // tone below the input's must come out alone, without its images.
    double worst = 0;
    const bool down = c.fout < c.fin;
    const double span = down ? 0.5 * c.fin - bandEdge : bandEdge;
    for (double d = 10; d < span; d += d < 2000 ? 97 : 1511) {
      chain.Clear();
      const double f = down ? bandEdge + d : bandEdge - d;
      const std::vector<double> y = RunChain(chain, Sine(f, c.fin, count), 1024);
      worst = std::max(worst, down ? PeakFrom(y, 4096) : ResidualPeak(y, 4096, f, c.fout));
    }
    EXPECT_LT(20 * std::log10(worst), -64.08) << c.fin << " -> " << c.fout;
  }
}

TEST(CFractionalResampler, WaitsForItsTapsAndNeverBuffersMoreThan498) {
  CFractionalResampler r;
  r.Setup(88200, 48000, 0);
  std::vector<double> x(5000, 0.25), y(5000);
  EXPECT_EQ(r.Process(x.data(), y.data(), 15), 0);
  EXPECT_EQ(r.Process(x.data(), y.data(), 1), 1);
  const int n = r.Process(x.data(), y.data(), 5000);
  EXPECT_NEAR(n, 5000 * 48000.0 / 88200, 2);
  EXPECT_LE(r.buffered, 15);
  EXPECT_GE(r.readIndex, 0);
  EXPECT_LT(r.readIndex, CFractionalResampler::kRing);
  // A constant comes out as that constant: every phase's taps sum to 1.
  for (int i = n / 2; i < n; ++i) ASSERT_NEAR(y[i], 0.25, 1e-6);
}

TEST(CFractionalResampler, InterpolatesABandLimitedToneCleanly) {
  for (const double ratio : {48000.0 / 88200, 44100.0 / 96000, 1.5}) {
    CFractionalResampler r;
    const double fin = 96000, fout = fin * ratio;
    r.Setup(fin, fout, 0);
    const double f = 9000;
    const std::vector<double> x = Sine(f, fin, 40000);
    std::vector<double> y(70000);
    int n = 0;
    for (int i = 0; i < 40000; i += 500) n += r.Process(x.data() + i, y.data() + n, 500);
    y.resize(n);
    // Output j stands for the input at j / ratio: the tone is exactly there.
    double error = 0;
    for (int j = 100; j < n; ++j) error = std::max(error, std::abs(y[j] - std::sin(2 * kPi * f * j / fout)));
    EXPECT_LT(20 * std::log10(error), -80) << "ratio " << ratio;
  }
}

TEST(COversampler, FactorsFromTheSetting) {
  const int cases[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {7, 1}, {-1, 1}};
  for (const auto& c : cases) EXPECT_EQ(OversamplingFactorFromIndex(c[0]), c[1]) << c[0];
}

TEST(COversampler, KeepsItsChainsForTheSameLayoutAndRebuildsForMoreChannels) {
  COversampler os;
  ASSERT_TRUE(os.Setup(2, 48000.0, 256, 1, 1, 1));
  CResamplerChain* up = os.upChains[0].Get();
  ASSERT_TRUE(os.Setup(2, 48000.4, 256, 1, 1, 1));  // same integer rate
  EXPECT_EQ(os.upChains[0].Get(), up);
  // More channels than the arrays were made for: everything is made again for them.
  ASSERT_TRUE(os.Setup(2, 48000.0, 256, 2, 2, 2));
  ASSERT_NE(os.upChains[1].Get(), nullptr);
  ASSERT_NE(os.downChains[1].Get(), nullptr);
  std::vector<double> x(256, 0.5);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(os.upChains[c]->Process(x.data(), 256, &os.upOutputs[c]), 0);  // still swallowing its latency
    for (int i = 0; i < 512; ++i) os.work[c][i] = 0;
    os.downChains[c]->Process(os.work[c], 512, &os.downOutputs[c]);
  }
  os.ReleaseBuffers();
  EXPECT_EQ(os.upChains, nullptr);
  EXPECT_EQ(os.factor, 0);
}

TEST(COversampler, RoundTripKeepsTheSignalAfterItsLatency) {
  for (int factor : {2, 4, 8}) {
    COversampler os;
    const int block = 512;
    ASSERT_TRUE(os.Setup(factor, 48000.0, block, 1, 1, 0));
    const int latency = os.LatencySamples();
    const std::vector<double> x = Sine(1000.0, 48000.0, latency + 24 * block);
    std::vector<double> y;
    for (size_t i = 0; i + block <= x.size(); i += block) {
      const int up = os.upChains[0]->Process(x.data() + i, block, &os.upOutputs[0]);
      const int down = os.downChains[0]->Process(os.upOutputs[0], up, &os.downOutputs[0]);
      y.insert(y.end(), os.downOutputs[0], os.downOutputs[0] + down);
    }
    // What comes out is the input from its start, latency samples late.
    EXPECT_NEAR(double(y.size()), double(x.size() / block * block) - latency, 1.0 + factor) << factor;
    double error = 0;
    for (size_t n = 2048; n < y.size(); ++n) error = std::max(error, std::abs(y[n] - x[n]));
    EXPECT_LT(error, 1e-4) << "factor " << factor << " latency " << latency;
  }
}

// Up, then down in the product's blocks: whatever the block length, the same signal comes out,
// the input one latency late, silence before it.
TEST(COversampler, BlocksOfAnyLengthGiveOneSignalOneLatencyLate) {
  for (int factor : {2, 4}) {
    const int total = 16000;
    const std::vector<double> x = Sine(1000.0, 48000.0, total);
    std::vector<double> reference;
    for (int block : {512, 1, 7, 300}) {
      COversampler os;
      ASSERT_TRUE(os.Setup(factor, 48000.0, 512, 1, 1, 0));
      std::vector<double> y(size_t(total), 9.0);
      for (int t = 0; t < total; t += block) {
        const int n = std::min(block, total - t);
        const double* in[1] = {x.data() + t};
        const int count = os.Upsample(in, n);
        std::copy(os.upOutputs[0], os.upOutputs[0] + count, os.outputBuffers[0]);
        double* out[1] = {y.data() + t};
        os.Downsample(out, count, n);
      }
      if (block == 512) {
        reference = y;
        const int latency = ComputeProcessingLatency(factor, os.downChains[0]->LatencySamples(), 0, false, 0);
        double error = 0;
        for (int i = 0; i < latency; ++i) error = std::max(error, std::abs(y[size_t(i)]));
        EXPECT_EQ(error, 0.0);
        // After the onset's ringing has passed.
        for (int i = latency + 2048; i < total; ++i) error = std::max(error, std::abs(y[size_t(i)] - x[size_t(i - latency)]));
        EXPECT_LT(error, 1e-4) << "factor " << factor << " latency " << latency;
      }
      for (int i = 0; i < total; ++i) ASSERT_EQ(y[size_t(i)], reference[size_t(i)]) << factor << " " << block << " " << i;
    }
  }
}

TEST(FractionalDelayTable, PhaseZeroIsTheIdentityAndParametersReplaceTheBuiltInWindow) {
  const double* table = FractionalDelayTable();
  // Row 0 at fraction 0: delay 1, so tap 14 alone passes the sample.
  for (int t = 0; t < kFractionalDelayTaps; ++t)
    EXPECT_NEAR(table[3 * t], t == 14 ? 1.0 : 0.0, 1e-9) << "tap " << t;
  std::vector<double> own(size_t(kFractionalDelayRows) * kFractionalDelayRowLength);
  const double sameWindow[2] = {10.42657217, -2.29183875};  // the exponent's sign is ignored
  BuildFractionalDelayTable(own.data(), sameWindow);
  for (int i = 0; i < (kFractionalDelayPhases + 1) * kFractionalDelayRowLength; ++i) ASSERT_EQ(own[i], table[i]) << i;
  const double otherWindow[2] = {4.0, 1.0};
  BuildFractionalDelayTable(own.data(), otherWindow);
  EXPECT_NE(own[3 * 1416 * kFractionalDelayTaps + 3 * 20], table[3 * 1416 * kFractionalDelayTaps + 3 * 20]);
}

TEST(FractionalDelayTable, EveryPhaseSumsToOneAndNeighbouringPhasesJoin) {
  const double* table = FractionalDelayTable();
  auto c = [&](int row, int tap, int k) { return table[row * kFractionalDelayRowLength + 3 * tap + k]; };
  // Each entry starts on a raw phase three rows further on (offset (2833 - r) / 2833); the last
  // seven rows keep their raw phases. Every one of them sums to 1.
  for (int r = 0; r < kFractionalDelayRows; ++r) {
    double sum = 0;
    for (int t = 0; t < kFractionalDelayTaps; ++t) sum += c(r, t, 0);
    ASSERT_NEAR(sum, 1.0, 1e-12) << "row " << r;
  }
  // The phase of offset 0 (entry 2833, raw row 2836) passes tap i = 0 alone.
  for (int t = 0; t < kFractionalDelayTaps; ++t)
    EXPECT_NEAR(c(kFractionalDelayPhases, t, 0), t == 15 ? 1.0 : 0.0, 1e-12) << "tap " << t;
  // The quadratic of an entry ends where the next entry begins, also at the first entries, whose
  // fits lean on the phases of offsets above 1.
  double worst = 0;
  for (int r = 0; r < kFractionalDelayPhases; ++r)
    for (int t = 0; t < kFractionalDelayTaps; ++t)
      worst = std::max(worst, std::abs(c(r, t, 0) + c(r, t, 1) + c(r, t, 2) - c(r + 1, t, 0)));
  EXPECT_LT(worst, 1e-9);
}

}  // namespace

