// Lurasol at 48 kHz stereo in blocks of 512, matched output (state 2) with a capture, AD Mode on
// (bench::MakeProduct and bench::TimeAudioPath: noise at half scale); beside it its two
// 32768-tap convolution paths timed alone on the same blocks (MatchEngine::Process), so that the
// difference is everything else of the block. Real-time factor = the "realtime" counter.
//
// BM_MatchDesign: one match designed (difference curve, both kernels in one phase, their
// partitions), what the background tick does for a change.
// BM_LockWaitDuringAChange: "Reference Mode" and "AD Mode" changed while audio runs
// (bench::TimeChangesWhileAudioRuns): how long a change holds the instance lock.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/ProductBench.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Lurasol/Lurasol.h"
#include "products/Lurasol/match/BuiltInReferences.h"

namespace {

using namespace lurasol;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second

MatchInputs Inputs(bool linear) {
  MatchInputs in;
  in.rate = kRate;
  in.linear = linear;
  in.capture = true;
  const SEPCREFDATA2::Row& pop = BuiltInReference(0).rows[kMatchRow];
  const SEPCREFDATA2::Row& other = BuiltInReference(3).rows[kMatchRow];
  for (int i = 0; i < kMatchBandCount; ++i) {
    in.reference[i] = pop.values[i];
    in.referenceFrequencies[i] = pop.frequencies[i];
    in.captured[i] = other.values[i];
    in.captureFrequencies[i] = 10 * std::exp2(i / 6.0);
  }
  return in;
}

void BM_Lurasol(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Lurasol>("qf-lurasol-bench-XXXXXX", kRate, kBlock);
  Set(*plugin, kAdMode, 1);
  {
    IScopedLock lock(&plugin->instanceLock);
    const MatchInputs in = Inputs(true);
    std::copy_n(in.captured, kMatchBandCount, plugin->captured.values.get());
    plugin->captureAvailable = true;
    plugin->UpdateMatchFilters();
  }
  Set(*plugin, kActivityState, kMatched);
  plugin->SetActive(true);  // finishes the match the changes asked for
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
}

void BM_Convolvers(benchmark::State& state) {
  MatchKernels kernels;
  MatchEngine engine;
  if (!DesignMatchKernels(Inputs(true), kernels) || !engine.SetUp(kernels)) return state.SkipWithError("no match");
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  std::vector<double> in[2], out[2];
  for (auto& c : in) {
    c.resize(size_t(kBlock) * kBlocks);
    for (double& v : c) v = uniform(random);
  }
  for (auto& c : out) c.resize(kBlock);
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b) {
      const double* ip[2] = {in[0].data() + size_t(b) * kBlock, in[1].data() + size_t(b) * kBlock};
      double* op[2] = {out[0].data(), out[1].data()};
      engine.Process(ip, op, kBlock, 1.0, 1.0);
    }
    benchmark::DoNotOptimize(out[0][0]);
  }
  const int64_t frames = int64_t(state.iterations()) * kBlock * kBlocks;
  state.counters["realtime"] = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}

void BM_MatchDesign(benchmark::State& state) {
  const MatchInputs in = Inputs(state.range(0) == 1);
  MatchKernels kernels;
  for (auto _ : state) benchmark::DoNotOptimize(DesignMatchKernels(in, kernels));
  state.SetLabel(state.range(0) == 1 ? "linear phase" : "minimum phase");
}

void BM_LockWaitDuringAChange(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Lurasol>("qf-lurasol-bench-XXXXXX", kRate, kBlock);
  Set(*plugin, kActivityState, kMatched);
  const int parameter = state.range(0) == 0 ? kReferenceMode : kAdMode;
  bench::TimeChangesWhileAudioRuns(state, *plugin, kBlock, 20,
                                   [&](int step) { Set(*plugin, parameter, parameter == kAdMode ? step % 2 : step % 4); });
  state.SetLabel(parameter == kAdMode ? "AD Mode" : "Reference Mode");
}

}  // namespace

BENCHMARK(BM_Lurasol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convolvers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchDesign)->ArgName("linear")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LockWaitDuringAChange)->ArgName("change")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
