/*
 * Runs the match engine on known signals and compares its output with what the input, the latency
 * or the reference curve predicts. Each test designs kernels from a set of inputs, hands them to
 * an engine with SetUp, and then streams audio through it in blocks. The engine keeps audio
 * between blocks, so a fresh measurement needs a new engine or a Clear.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "products/Lurasol/match/MatchEngine.h"
#include "products/Lurasol/match/tests/BandLevels.h"

namespace {

using Signal = std::vector<double>;
constexpr double kRate = 48000;

// Leaves the capture flag unset, so a test that wants real matching must set it and fill in the
// captured levels. The sixth-octave formula would give 10 * 2^11 = 20480 Hz for i = 66, which is
// why the last band is written separately.
MatchInputs Inputs(bool linear) {
  MatchInputs in;
  in.rate = kRate;
  in.linear = linear;
  const SEPCREFDATA2::Row& row = BuiltInReference(0).rows[kMatchRow];
  std::copy_n(row.values, kMatchBandCount, in.reference);
  std::copy_n(row.frequencies, kMatchBandCount, in.referenceFrequencies);
  for (int i = 0; i < kMatchBandCount; ++i) in.captureFrequencies[i] = 10 * std::exp2(i / 6.0);
  in.captureFrequencies[kMatchBandCount - 1] = 22000;
  return in;
}

// x through the engine in blocks of the given sizes (taken in turn), both channels alike.
Signal RunBlocks(MatchEngine& engine, const Signal& x, const std::vector<int>& blocks, double wetShare, double gain) {
  // Process writes over its input here, so it works on copies and x stays intact for the
  // comparison.
  Signal l(x), r(x);
  size_t b = 0;
  for (size_t t = 0; t < x.size(); ++b) {
    // The last block is cut to what remains: 60000 samples in turns of 8192 and 5000 leave 7232
    // after four rounds.
    const int n = int(std::min<size_t>(size_t(blocks[b % blocks.size()]), x.size() - t));
    double* io[2] = {l.data() + t, r.data() + t};
    engine.Process(io, io, n, wetShare, gain);
    t += size_t(n);
  }
  for (size_t t = 0; t < x.size(); ++t) EXPECT_EQ(l[t], r[t]);
  return l;
}

TEST(MatchEngine, WithoutACaptureBothPathsAreTheInputDelayedByTheLatency) {
  const Signal x = [] {
    Signal s(60000);
    std::mt19937 rng(5);
    std::normal_distribution<double> g(0, 0.3);
    for (double& v : s) v = g(rng);
    return s;
  }();
  const struct {
    bool linear;
    std::vector<int> blocks;
  } cases[] = {{false, {512}}, {true, {512}}, {true, {1, 700, 93, 2048, 512}}, {false, {64, 13}}, {false, {8192, 5000}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.linear << " " << c.blocks[0] << " " << c.blocks.size());
    MatchKernels kernels;
    ASSERT_TRUE(DesignMatchKernels(Inputs(c.linear), kernels));
    MatchEngine engine;
    ASSERT_TRUE(engine.SetUp(kernels));
    EXPECT_EQ(engine.EngineLatency(), MatchEngine::kEngineLatency);
    EXPECT_EQ(engine.Latency(), engine.EngineLatency() + (c.linear ? 16383 : 0));
    // Matched, dry and half of each: the same delayed input.
    for (double share : {1.0, 0.0, 0.5}) {
      // Without this the tail of the previous share's run would sound in the first d samples,
      // which must be silent.
      engine.Clear();
      const Signal y = RunBlocks(engine, x, c.blocks, share, 1.0);
      const size_t d = size_t(engine.Latency());
      for (size_t t = 0; t < d; ++t) ASSERT_NEAR(y[t], 0.0, 1e-9) << t;
      for (size_t t = d; t < x.size(); ++t) ASSERT_NEAR(y[t], x[t - d], 1e-9) << share << " " << t;
    }
  }
}

// White noise captured and matched to record 0: the output's bands follow the record's shape.
TEST(MatchEngine, MatchedWhiteNoiseTakesTheReferencesShape) {
  Signal x(6 * 48000);
  std::mt19937 rng(9);
  std::normal_distribution<double> g(0, 0.1);
  for (double& v : x) v = g(rng);
  const std::vector<double> captured = BandLevels(x, kRate);
  for (bool linear : {false, true}) {
    MatchInputs in = Inputs(linear);
    in.capture = true;
    // BandLevels gives dB while the design takes linear levels: -20 dB becomes 0.1.
    for (int i = 0; i < kMatchBandCount; ++i) in.captured[i] = std::pow(10, captured[size_t(i)] / 20);
    MatchKernels kernels;
    ASSERT_TRUE(DesignMatchKernels(in, kernels));
    MatchEngine engine;
    ASSERT_TRUE(engine.SetUp(kernels));
    const Signal y = RunBlocks(engine, x, {512}, 1.0, 1.0);
    // The first Latency() samples come before any input is heard, so they are left out of the
    // measurement.
    const std::vector<double> out = BandLevels(Signal(y.begin() + engine.Latency(), y.end()), kRate);
    EXPECT_LT(LargestShapeError(out, in.reference, in.referenceFrequencies), 1.0) << linear;
  }
}

TEST(MatchEngine, InstallTakesTheOtherPhaseOnceSetUp) {
  MatchKernels first, other;
  ASSERT_TRUE(DesignMatchKernels(Inputs(false), first));
  ASSERT_TRUE(DesignMatchKernels(Inputs(true), other));
  MatchEngine engine;
  EXPECT_FALSE(engine.Install(other));  // nothing built yet
  EXPECT_FALSE(engine.Ready());
  ASSERT_TRUE(engine.SetUp(first));
  EXPECT_EQ(engine.Latency(), MatchEngine::kEngineLatency);
  // An impulse before the change is heard once, in the old phase; one after it at the new delay.
  Signal x(8192 + 40000, 0.0);
  // 8192 is 16 blocks of 512, so Install falls exactly between two blocks. A wet share of 0
  // listens to the dry path alone, where an impulse stays a single sample.
  x[0] = x[8192] = 0.5;
  Signal y = RunBlocks(engine, Signal(x.begin(), x.begin() + 8192), {512}, 0.0, 1.0);
  ASSERT_TRUE(engine.Install(other));
  EXPECT_EQ(engine.Latency(), MatchEngine::kEngineLatency + 16383);
  const Signal after = RunBlocks(engine, Signal(x.begin() + 8192, x.end()), {512}, 0.0, 1.0);
  y.insert(y.end(), after.begin(), after.end());
  for (size_t t = 0; t < y.size(); ++t) {
    // Latency() is read after Install and so includes the extra 16383, which applies only to the
    // second impulse.
    const bool heard = t == size_t(MatchEngine::kEngineLatency) || t == 8192 + size_t(engine.Latency());
    ASSERT_NEAR(y[t], heard ? 0.5 : 0.0, 1e-9) << t;
  }
}

}  // namespace
