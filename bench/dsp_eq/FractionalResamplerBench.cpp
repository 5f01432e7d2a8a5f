// The fractional last stage of a resampling chain, alone and in the 44.1 to 48 kHz chain, in
// input blocks of 512: "time_per_output" is the time per output sample, in seconds.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/dsp_eq/BenchNoise.h"
#include "framework/dsp/CResamplerChain.h"

namespace {

constexpr double kIn = 44100.0, kOut = 48000.0;
constexpr int32_t kBlock = 512;

void SetPerOutput(benchmark::State& state, int64_t outputs) {
  state.counters["time_per_output"] =
      benchmark::Counter(double(outputs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FractionalStage(benchmark::State& state) {
  CFractionalResampler stage;
  stage.Setup(kIn, kOut, 0);
  const std::vector<double> x = Noise(kBlock);
  std::vector<double> y(2 * kBlock);
  int64_t outputs = 0;
  for (auto _ : state) {
    outputs += stage.Process(x.data(), y.data(), kBlock);
    benchmark::DoNotOptimize(y[0]);
  }
  SetPerOutput(state, outputs / int64_t(state.iterations()));
}
BENCHMARK(FractionalStage);

void ChainUp(benchmark::State& state) {
  CResamplerChain chain;
  chain.Setup(kIn, kOut, kBlock, 0.5, 64.08, 0, true);
  const std::vector<double> x = Noise(kBlock);
  int64_t outputs = 0;
  for (auto _ : state) {
    const double* y = nullptr;
    outputs += chain.Process(x.data(), kBlock, &y);
    benchmark::DoNotOptimize(y);
  }
  SetPerOutput(state, outputs / int64_t(state.iterations()));
}
BENCHMARK(ChainUp);

}  // namespace
