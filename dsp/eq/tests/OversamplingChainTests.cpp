// The oversampling chain measured with signals through an engine that passes its input: the
// delay of an impulse against the latency the chain reports, whole blocks from the first one
// after a rebuild, host blocks longer than the work buffers, the pass band and the images.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/eq/OversamplingChain.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr OversamplingDesign kWide{4.0, 63.5};  // the channel strip's cheaper design

using Signal = std::vector<double>;

// An engine that copies its input and keeps what it was given: the frame counts and,
// optionally, the oversampled signal.
struct PassingEngine {
  std::vector<int32_t> frames;
  Signal* oversampled = nullptr;
  void operator()(const double* const* in, double* const* out, int32_t n) {
    frames.push_back(n);
    std::copy(in[0], in[0] + n, out[0]);
    if (oversampled) oversampled->insert(oversampled->end(), in[0], in[0] + n);
  }
};

// x through the chain (one channel) in host blocks of block samples.
Signal RunChain(OversamplingChain& chain, const Signal& x, int32_t block, PassingEngine& engine) {
  Signal y(x.size(), 9.0);
  for (size_t at = 0; at < x.size(); at += size_t(block)) {
    const int32_t n = int32_t(std::min(size_t(block), x.size() - at));
    const double* in[1] = {x.data() + at};
    double* out[1] = {y.data() + at};
    chain.Process(in, out, n, engine);
  }
  return y;
}

Signal Sine(double f, double fs, size_t n, double amplitude = 0.5) {
  Signal x(n);
  for (size_t i = 0; i < n; ++i) x[i] = amplitude * std::sin(2 * kPi * f * double(i) / fs);
  return x;
}

// Least-squares fit of a sine of frequency f (in cycles per sample) to y[from, to): its
// amplitude and the largest deviation of y from it.
struct Fit {
  double amplitude, residual;
};
Fit FitSine(const Signal& y, double f, size_t from, size_t to) {
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (size_t i = from; i < to; ++i) {
    const double s = std::sin(2 * kPi * f * double(i)), c = std::cos(2 * kPi * f * double(i));
    ss += s * s, sc += s * c, cc += c * c, ys += y[i] * s, yc += y[i] * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  double residual = 0;
  for (size_t i = from; i < to; ++i)
    residual = std::max(
        residual, std::fabs(y[i] - a * std::sin(2 * kPi * f * double(i)) - b * std::cos(2 * kPi * f * double(i))));
  return {std::hypot(a, b), residual};
}

double Db(double x) { return 20 * std::log10(x); }

struct Setting {
  int32_t factor;
  double rate;
};
constexpr Setting kSettings[] = {{2, 44100}, {2, 48000}, {2, 96000}, {4, 44100}, {4, 48000}, {4, 96000}};

// From the first block after a rebuild: whole blocks at factor x n into the engine, and an
// impulse at the first sample out 2 L / factor samples late, L the first down chain's latency,
// whatever the host's blocks, also longer than the work buffers.
TEST(OversamplingChain, AnImpulseLeavesTwiceTheDownChainsLatencyOverTheFactorLate) {
  for (const OversamplingDesign design : {kEqualiserOversampling, kWide}) {
    for (const Setting& s : kSettings) {
      OversamplingChain chain;
      ASSERT_TRUE(CreateOversamplingChain(chain, s.rate, 512, 1, 1, s.factor, design));
      const int32_t latency = chain.LatencySamples();
      EXPECT_EQ(latency, 2 * chain.resampling.downChains[0]->LatencySamples() / s.factor);
      Signal impulse(size_t(latency) + 20000, 0.0);
      impulse[0] = 1.0;
      Signal reference;
      for (int32_t block : {512, 1, 37, 20000}) {
        SCOPED_TRACE(testing::Message() << "factor " << s.factor << " at " << s.rate << " Hz, transition "
                                        << design.transition << ", blocks of " << block);
        ASSERT_TRUE(CreateOversamplingChain(chain, s.rate, 512, 1, 1, s.factor, design));
        PassingEngine engine;
        const Signal y = RunChain(chain, impulse, block, engine);
        // Every host block in passes of at most B = 8192 samples, each pass whole.
        std::vector<int32_t> passes;
        for (size_t at = 0; at < impulse.size(); at += size_t(block))
          for (int32_t left = int32_t(std::min(size_t(block), impulse.size() - at)); left > 0; left -= 8192)
            passes.push_back(s.factor * std::min(left, 8192));
        EXPECT_EQ(engine.frames, passes);
        const auto peak =
            std::max_element(y.begin(), y.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
        EXPECT_EQ(peak - y.begin(), latency);
        EXPECT_GT(*peak, 0.9);
        if (reference.empty()) reference = y;
        // One signal whatever the passes.
        for (size_t i = 0; i < y.size(); ++i) ASSERT_EQ(y[i], reference[i]) << i;
      }
    }
  }
}

// Flat within 0.1 dB to 0.4 fs; the equalisers' design to 0.497 fs, the wide one to 0.481 fs.
TEST(OversamplingChain, ThePassBandIsFlatAndASineLeavesNoImages) {
  struct Design {
    OversamplingDesign design;
    double flatTo;  // of the host rate
  };
  for (const Design& d : {Design{kEqualiserOversampling, 0.497}, Design{kWide, 0.481}}) {
    for (const Setting& s : kSettings) {
      SCOPED_TRACE(testing::Message() << "factor " << s.factor << " at " << s.rate << " Hz, transition "
                                      << d.design.transition);
      OversamplingChain chain;
      ASSERT_TRUE(CreateOversamplingChain(chain, s.rate, 512, 1, 1, s.factor, d.design));
      const size_t from = size_t(chain.LatencySamples()) + 4096, to = from + 8192;
      for (double f : {20.0, 100.0, 1000.0, 5000.0, 0.2 * s.rate, 0.3 * s.rate, 0.4 * s.rate, d.flatTo * s.rate}) {
        ASSERT_TRUE(CreateOversamplingChain(chain, s.rate, 512, 1, 1, s.factor, d.design));
        PassingEngine engine;
        const Signal y = RunChain(chain, Sine(f, s.rate, to), 512, engine);
        EXPECT_NEAR(Db(FitSine(y, f / s.rate, from, to).amplitude / 0.5), 0.0, 0.1) << f << " Hz";
      }
      // 1 kHz, up and back: what is not the tone, images among it, stays below -60 dB.
      ASSERT_TRUE(CreateOversamplingChain(chain, s.rate, 512, 1, 1, s.factor, d.design));
      Signal oversampled;
      PassingEngine engine{{}, &oversampled};
      const Signal y = RunChain(chain, Sine(1000, s.rate, to, 1.0), 512, engine);
      EXPECT_LT(Db(FitSine(y, 1000 / s.rate, from, to).residual), -60);
      const size_t k = size_t(s.factor);
      EXPECT_LT(Db(FitSine(oversampled, 1000 / (s.rate * double(k)), from * k, to * k).residual), -60);
    }
  }
}

TEST(OversamplingChain, WorkBuffersHoldTheLargerOfTheHostBlockAnd8192) {
  struct Case {
    int32_t hostBlock, factor, b;
  };
  for (const Case& c : {Case{64, 2, 8192}, Case{8192, 4, 8192}, Case{16384, 2, 16384}, Case{16384, 4, 16384}}) {
    OversamplingChain chain;
    ASSERT_TRUE(CreateOversamplingChain(chain, 48000, c.hostBlock, 2, 2, c.factor));
    EXPECT_EQ(chain.resampling.block, c.b);
    EXPECT_EQ(chain.resampling.oversampledBlock, c.factor * c.b);
    // The down chains take what the engine makes of a whole pass.
    Signal x(size_t(c.b), 0.25), y(size_t(c.b));
    const double* in[2] = {x.data(), x.data()};
    double* out[2] = {y.data(), y.data()};
    int32_t made = 0;
    chain.Process(in, out, c.b, [&](const double* const* up, double* const* down, int32_t n) {
      made = n;
      for (int ch = 0; ch < 2; ++ch) std::copy(up[ch], up[ch] + n, down[ch]);
    });
    EXPECT_EQ(made, c.factor * c.b);
  }
}

// Factor 1 runs the engine on the host's arrays; a new factor means new chains and a new
// latency; a factor the chain does not make leaves it silent, not stale.
TEST(OversamplingChain, FactorOneRebuildsAndFactorsItCannotMake) {
  OversamplingChain chain;
  ASSERT_TRUE(CreateOversamplingChain(chain, 48000, 512, 2, 2, 1));
  EXPECT_EQ(chain.LatencySamples(), 0);
  Signal left(512, 0.5), right(512, -0.5);
  double* buffers[2] = {left.data(), right.data()};
  bool direct = false;
  chain.Process(buffers, buffers, 512, [&](const double* const* in, double* const* out, int32_t n) {
    direct = in[0] == left.data() && out[1] == right.data() && n == 512;
  });
  EXPECT_TRUE(direct);

  ASSERT_TRUE(CreateOversamplingChain(chain, 48000, 512, 2, 2, 2));
  const int32_t twice = chain.LatencySamples();
  ASSERT_TRUE(CreateOversamplingChain(chain, 48000, 512, 2, 2, 4));
  EXPECT_EQ(chain.Factor(), 4);
  EXPECT_GT(twice, 0);
  EXPECT_NE(chain.LatencySamples(), twice);

  for (int32_t factor : {0, 3, 6, 32, -2}) {
    EXPECT_FALSE(CreateOversamplingChain(chain, 48000, 512, 2, 2, factor)) << factor;
    EXPECT_FALSE(chain.Ready());
    int calls = 0;
    chain.Process(buffers, buffers, 512, [&](const double* const*, double* const*, int32_t) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(*std::max_element(left.begin(), left.end()), 0.0);
    EXPECT_EQ(*std::min_element(right.begin(), right.end()), 0.0);
    std::fill(left.begin(), left.end(), 0.5);
    std::fill(right.begin(), right.end(), -0.5);
  }
  EXPECT_FALSE(CreateOversamplingChain(chain, 0.0, 512, 2, 2, 2));
  ReleaseOversamplingChain(chain);
  EXPECT_FALSE(chain.Ready());
}

// Two channels in place: each keeps to itself, and the host's arrays may be the engine's
// input and output at once.
TEST(OversamplingChain, ChannelsInPlaceStayApart) {
  OversamplingChain chain;
  ASSERT_TRUE(CreateOversamplingChain(chain, 48000, 256, 2, 2, 2));
  const int32_t latency = chain.LatencySamples();
  Signal left(size_t(latency) + 1024, 0.0), right(left.size(), 0.0);
  left[10] = 1.0;
  for (size_t at = 0; at < left.size(); at += 256) {
    double* io[2] = {left.data() + at, right.data() + at};
    chain.Process(io, io, int32_t(std::min<size_t>(256, left.size() - at)),
                  [](const double* const* in, double* const* out, int32_t n) {
                    for (int c = 0; c < 2; ++c) std::copy(in[c], in[c] + n, out[c]);
                  });
  }
  EXPECT_GT(left[size_t(latency) + 10], 0.9);
  EXPECT_LT(
      *std::max_element(right.begin(), right.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }),
      1e-12);
}

// Two chains of the setting: a new one, and one that ran on a tone of `length` samples in blocks of
// `block` and was reset.
void MakeNewAndReset(const Setting& s, size_t length, int32_t block, OversamplingChain& fresh,
                     OversamplingChain& reset, OversamplingDesign design = kWide) {
  ASSERT_TRUE(CreateOversamplingChain(fresh, s.rate, 512, 1, 1, s.factor, design));
  ASSERT_TRUE(CreateOversamplingChain(reset, s.rate, 512, 1, 1, s.factor, design));
  PassingEngine engine;
  RunChain(reset, Sine(997, s.rate, length, 0.9), block, engine);
  ASSERT_TRUE(ResetOversamplingChain(reset));
}

// A chain that ran on a signal and was reset gives, sample for sample, what a new one gives: an
// owner may keep chains for several factors and change between them without a rebuild. The
// equalisers' steep design convolves by blocks, the wide one sample by sample; the lengths run
// give resets in the middle of a block and at its end.
TEST(OversamplingChain, AResetChainActsAsANewOne) {
  const struct { OversamplingDesign design; size_t length; int32_t block; } runs[] = {
      {kWide, 3000, 333}, {kEqualiserOversampling, 3000, 333}, {kEqualiserOversampling, 4096, 512}};
  for (const auto& run : runs)
  for (const Setting& s : kSettings) {
    SCOPED_TRACE(testing::Message() << s.factor << "x at " << s.rate << ", " << run.length << " in " << run.block);
    Signal impulse(8000, 0.0);  // longer than the steep design's latency
    impulse[0] = 1;
    OversamplingChain fresh, reset;
    MakeNewAndReset(s, run.length, run.block, fresh, reset, run.design);
    PassingEngine engine;
    const Signal expected = RunChain(fresh, impulse, 512, engine);
    const Signal got = RunChain(reset, impulse, 512, engine);
    for (size_t i = 0; i < impulse.size(); ++i) ASSERT_EQ(got[i], expected[i]) << i;
    const auto peak = std::max_element(got.begin(), got.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_EQ(peak - got.begin(), fresh.LatencySamples());
  }
  OversamplingChain unbuilt;
  EXPECT_FALSE(ResetOversamplingChain(unbuilt));
}

// A reset silences what the engine was given of the output buffers, however long the passes
// were: an engine that leaves its outputs unwritten after it hears, as from a new chain, nothing.
TEST(OversamplingChain, AResetSilencesWhatTheEngineLeavesUnwritten) {
  for (const Setting& s : kSettings) {
    SCOPED_TRACE(testing::Message() << s.factor << "x at " << s.rate);
    const Signal noise = Sine(997, s.rate, 8000, 0.9);
    OversamplingChain fresh, reset;
    MakeNewAndReset(s, 9000, 4100, fresh, reset);
    auto unwritten = [](const double* const*, double* const*, int32_t) {};
    Signal expected(8000), got(8000);
    for (size_t at = 0; at < got.size(); at += 4000) {
      const double* in[1] = {noise.data() + at};
      double* a[1] = {expected.data() + at};
      double* b[1] = {got.data() + at};
      fresh.Process(in, a, 4000, unwritten);
      reset.Process(in, b, 4000, unwritten);
    }
    EXPECT_EQ(got, expected);
  }
}

// A chain left by a factor change and selected again gives what a new one gives, whether a tick
// reset it in between or the selection did; the tick resets only the chains that ran since they
// were settled, never the selected one.
TEST(OversamplingChainSet, AChainSelectedAgainActsAsANewOne) {
  using State = OversamplingChainSet::ChainState;
  Signal impulse(4000, 0.0);
  impulse[0] = 1;
  const Signal noise = Sine(997, 48000, 3000, 0.9);
  OversamplingChainSet fresh;
  ASSERT_TRUE(CreateOversamplingChains(fresh, 48000, 512, 1, 1, 2, kWide));
  PassingEngine engine;
  const Signal expected = RunChain(fresh.Selected(), impulse, 512, engine);
  for (const bool ticked : {true, false}) {
    SCOPED_TRACE(ticked ? "reset by the tick" : "reset as selected");
    OversamplingChainSet set;
    ASSERT_TRUE(CreateOversamplingChains(set, 48000, 512, 1, 1, 2, kWide));
    const int32_t two = OversamplingChainSet::Index(2), four = OversamplingChainSet::Index(4);
    RunChain(set.Selected(), noise, 333, engine);
    SelectOversamplingFactor(set, 4);
    RunChain(set.Selected(), noise, 333, engine);
    EXPECT_EQ(set.states[two].load(), State::kRunSince);
    if (ticked) {
      ResetIdleOversamplingChains(set);
      EXPECT_EQ(set.states[two].load(), State::kSettled);
      EXPECT_EQ(set.states[four].load(), State::kSelected);
    }
    SelectOversamplingFactor(set, 2);
    const Signal got = RunChain(set.Selected(), impulse, 512, engine);
    for (size_t i = 0; i < impulse.size(); ++i) ASSERT_EQ(got[i], expected[i]) << i;
  }
}

// A set asked for factors up to 16 holds a ready chain at each factor from 1 to 16, and each gives
// what a chain built alone for its factor gives; a set built as most products build it holds 1 to
// 4 and takes its largest for a factor it lacks.
TEST(OversamplingChainSet, HoldsTheFactorsUpToTheLargestAskedFor) {
  Signal impulse(3000, 0.0);
  impulse[0] = 1;
  OversamplingChainSet set;
  ASSERT_TRUE(CreateOversamplingChains(set, 48000, 512, 1, 1, 1, kWide, 16));
  PassingEngine engine;
  for (const int32_t factor : {1, 2, 4, 8, 16}) {
    SCOPED_TRACE(factor);
    SelectOversamplingFactor(set, factor);
    ASSERT_EQ(set.Selected().Factor(), factor);
    OversamplingChain alone;
    ASSERT_TRUE(CreateOversamplingChain(alone, 48000, 512, 1, 1, factor, kWide));
    const Signal expected = RunChain(alone, impulse, 512, engine);
    const Signal got = RunChain(set.Selected(), impulse, 512, engine);
    for (size_t i = 0; i < impulse.size(); ++i) ASSERT_EQ(got[i], expected[i]) << i;
  }
  OversamplingChainSet usual;
  ASSERT_TRUE(CreateOversamplingChains(usual, 48000, 512, 1, 1, 16, kWide));
  EXPECT_EQ(usual.Selected().Factor(), 4);
  EXPECT_FALSE(usual.chains[OversamplingChainSet::Index(8)].Ready());
  SelectOversamplingFactor(usual, 8);
  EXPECT_EQ(usual.Selected().Factor(), 4);
}

// The longest latency known without building a chain, from its stages' lengths, against the
// chains built at every factor up to 16, host rate and design in use; the built one is what an
// impulse shows (above).
TEST(OversamplingChainSet, TheLongestLatencyFromTheStagesLengthsIsTheBuiltChainsLongest) {
  constexpr OversamplingDesign kDesigns[] = {kEqualiserOversampling, kWide, {4.0, 63.0}};
  for (const OversamplingDesign& design : kDesigns) {
    for (const double rate : {22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0}) {
      SCOPED_TRACE(testing::Message() << design.transition << " % " << design.attenuation << " dB at " << rate);
      OversamplingChainSet set;
      ASSERT_TRUE(CreateOversamplingChains(set, rate, 64, 1, 1, 1, design, 16));
      int32_t longest = 0;
      for (int32_t i = 0; i < set.count; ++i) {
        const int32_t factor = OversamplingChainSet::kFactors[i];
        longest = std::max(longest, set.chains[i].LatencySamples());
        EXPECT_EQ(LongestOversamplingLatency(rate, factor, design), longest) << factor << "x";
      }
      EXPECT_GT(longest, 0);
    }
  }
}

// A tick resetting idle chains on its own thread while the owner changes factors and runs the
// selected chain: each selected chain starts as a new one.
TEST(OversamplingChainSet, IdleChainsResetOnAnotherThreadWhileFactorsChange) {
  Signal impulse(1500, 0.0);
  impulse[0] = 1;
  OversamplingChainSet fresh[2], set;
  ASSERT_TRUE(CreateOversamplingChains(fresh[0], 48000, 512, 1, 1, 2, kWide));
  ASSERT_TRUE(CreateOversamplingChains(fresh[1], 48000, 512, 1, 1, 4, kWide));
  PassingEngine engine;
  const Signal expected[2] = {RunChain(fresh[0].Selected(), impulse, 512, engine),
                              RunChain(fresh[1].Selected(), impulse, 512, engine)};
  ASSERT_TRUE(CreateOversamplingChains(set, 48000, 512, 1, 1, 1, kWide));
  std::atomic<bool> running{true};
  std::thread tick([&] {
    while (running.load()) {
      ResetIdleOversamplingChains(set);
      std::this_thread::yield();
    }
  });
  int differing = 0;
  for (int change = 0; change < 40; ++change) {
    const int which = change % 2;
    SelectOversamplingFactor(set, which ? 4 : 2);
    differing += RunChain(set.Selected(), impulse, 512, engine) != expected[which];
  }
  running = false;
  tick.join();
  EXPECT_EQ(differing, 0);
}

}  // namespace
