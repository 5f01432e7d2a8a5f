#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/eq/CMFFT.h"
#include "products/Lurasol/match/AudioFileCapture.h"
#include "products/Lurasol/match/MatchEngine.h"

namespace {

using Signal = std::vector<double>;
constexpr double kRate = 48000;

MatchInputs Inputs(bool linear, int block) {
  MatchInputs in;
  in.rate = kRate;
  in.blockSize = block;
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
  Signal l(x), r(x);
  size_t b = 0;
  for (size_t t = 0; t < x.size(); ++b) {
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
    int block;
    std::vector<int> blocks;
  } cases[] = {{false, 512, {512}}, {true, 512, {512}}, {true, 512, {1, 700, 93, 2048, 512}}, {false, 64, {64, 13}},
               {false, 8192, {8192, 5000}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.linear << " " << c.block << " " << c.blocks.size());
    MatchKernels kernels;
    ASSERT_TRUE(DesignMatchKernels(Inputs(c.linear, c.block), kernels));
    MatchEngine engine;
    ASSERT_TRUE(engine.SetUp(kernels));
    const int planned = MatchEngine::PlannedBlock(c.block);
    EXPECT_GE(engine.EngineLatency(), planned / 2);
    EXPECT_LE(engine.EngineLatency(), planned);
    EXPECT_EQ(engine.Latency(), engine.EngineLatency() + (c.linear ? 16383 : 0));
    // Matched, dry and half of each: the same delayed input.
    for (double share : {1.0, 0.0, 0.5}) {
      engine.Clear();
      const Signal y = RunBlocks(engine, x, c.blocks, share, 1.0);
      const size_t d = size_t(engine.Latency());
      for (size_t t = 0; t < d; ++t) ASSERT_NEAR(y[t], 0.0, 1e-9) << t;
      for (size_t t = d; t < x.size(); ++t) ASSERT_NEAR(y[t], x[t - d], 1e-9) << share << " " << t;
    }
  }
}

// Sixth-octave band levels (dB) of a signal, by the capture analyser.
std::vector<double> BandLevels(const Signal& x) {
  CMFFT a;
  a.SetInputChannels(1);
  a.SetOutputChannels(1);
  a.SetSampleRate(kRate);
  a.SetParam(CMFFT::kBins, 16384);
  a.SetParam(CMFFT::kResolution, 3);
  const double* in[1] = {x.data()};
  a.AnalyseBlock(in, nullptr, int(x.size()));
  double f[kMatchBandCount], v[kMatchBandCount];
  EXPECT_EQ(lurasol::AnalyserBands(a, 6, f, v, kMatchBandCount), kMatchBandCount);
  std::vector<double> db(kMatchBandCount);
  for (int i = 0; i < kMatchBandCount; ++i) db[size_t(i)] = 20 * std::log10(v[i]);
  return db;
}

// White noise captured and matched to record 0: the output's bands follow the record's shape.
TEST(MatchEngine, MatchedWhiteNoiseTakesTheReferencesShape) {
  Signal x(6 * 48000);
  std::mt19937 rng(9);
  std::normal_distribution<double> g(0, 0.1);
  for (double& v : x) v = g(rng);
  const std::vector<double> captured = BandLevels(x);
  for (bool linear : {false, true}) {
    MatchInputs in = Inputs(linear, 512);
    in.capture = true;
    for (int i = 0; i < kMatchBandCount; ++i) in.captured[i] = std::pow(10, captured[size_t(i)] / 20);
    MatchKernels kernels;
    ASSERT_TRUE(DesignMatchKernels(in, kernels));
    MatchEngine engine;
    ASSERT_TRUE(engine.SetUp(kernels));
    const Signal y = RunBlocks(engine, x, {512}, 1.0, 1.0);
    const std::vector<double> out = BandLevels(Signal(y.begin() + engine.Latency(), y.end()));
    std::vector<double> off;
    for (int i = 0; i < kMatchBandCount; ++i)
      if (in.referenceFrequencies[i] >= 50 && in.referenceFrequencies[i] <= 16000)
        off.push_back(out[size_t(i)] - 20 * std::log10(in.reference[i]));
    const double mid = (*std::max_element(off.begin(), off.end()) + *std::min_element(off.begin(), off.end())) / 2;
    for (size_t i = 0; i < off.size(); ++i) EXPECT_NEAR(off[i], mid, 1.0) << linear << " " << i;
  }
}

TEST(MatchEngine, InstallTakesKernelsOfItsOwnPlanOnly) {
  MatchKernels first, other, samePlan;
  ASSERT_TRUE(DesignMatchKernels(Inputs(false, 512), first));
  ASSERT_TRUE(DesignMatchKernels(Inputs(true, 2048), other));
  ASSERT_TRUE(DesignMatchKernels(Inputs(true, 512), samePlan));
  MatchEngine engine;
  EXPECT_FALSE(engine.Install(samePlan));  // nothing built yet
  ASSERT_TRUE(engine.SetUp(first));
  const int latency = engine.Latency();
  EXPECT_FALSE(engine.Install(other));
  EXPECT_EQ(engine.Latency(), latency);
  ASSERT_TRUE(engine.Install(samePlan));
  EXPECT_EQ(engine.Latency(), latency + 16383);
}

}  // namespace
