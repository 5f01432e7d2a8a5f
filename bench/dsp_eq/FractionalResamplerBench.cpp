// The fractional last stage of a resampling chain in each of its designs (the 2833-phase, 30-tap
// one of the equalisers and channel strips, the 673-phase, 24-tap one of the dynamics products),
// alone and in the 44.1 to 48 kHz chain, in input blocks of 512: "time_per_output" is the time
// per output sample, in seconds.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/dsp_eq/BenchNoise.h"
#include "framework/dsp/CResamplerChain.h"
#include "products/Corvith/dsp/PolyphaseResampler.h"

namespace {

constexpr double kIn = 44100.0, kOut = 48000.0;
constexpr int32_t kBlock = 512;

using DesignSource = const PolyphaseDesign& (*)() noexcept;

void SetPerOutput(benchmark::State& state, int64_t outputs) {
  state.counters["time_per_output"] =
      benchmark::Counter(double(outputs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FractionalStage(benchmark::State& state, DesignSource design) {
  CFractionalResampler stage;
  stage.Setup(kIn, kOut, 0, design());
  const std::vector<double> x = Noise(kBlock);
  std::vector<double> y(2 * kBlock);
  int64_t outputs = 0;
  for (auto _ : state) {
    outputs += stage.Process(x.data(), y.data(), kBlock);
    benchmark::DoNotOptimize(y[0]);
  }
  SetPerOutput(state, outputs / int64_t(state.iterations()));
}
BENCHMARK_CAPTURE(FractionalStage, taps30, &FractionalDelayDesign);
BENCHMARK_CAPTURE(FractionalStage, taps24, &PolyphaseResampler::Design);

void ChainUp(benchmark::State& state, DesignSource design) {
  CResamplerChain chain;
  chain.Setup(kIn, kOut, kBlock, 0.5, 64.08, 0, true, design());
  const std::vector<double> x = Noise(kBlock);
  int64_t outputs = 0;
  for (auto _ : state) {
    const double* y = nullptr;
    outputs += chain.Process(x.data(), kBlock, &y);
    benchmark::DoNotOptimize(y);
  }
  SetPerOutput(state, outputs / int64_t(state.iterations()));
}
BENCHMARK_CAPTURE(ChainUp, taps30, &FractionalDelayDesign);
BENCHMARK_CAPTURE(ChainUp, taps24, &PolyphaseResampler::Design);

}  // namespace
