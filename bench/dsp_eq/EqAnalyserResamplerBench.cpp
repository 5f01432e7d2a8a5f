// Costs of the equaliser's audio path and its display: band filters per sample by band type and
// slope, the analyser per second of audio, oversampling round trips at 48 kHz stereo, and the
// set-up costs that the kernel cache is there to avoid.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/dsp_eq/BenchNoise.h"
#include "framework/dsp/CEqBandFilter.h"
#include "framework/dsp/COversampler.h"
#include "framework/dsp/CSpectrumAnalyser.h"
#include "platform/dspfilters/ButterworthDesign.h"

namespace {

constexpr double kFs = 48000.0;

// args: band type, slope
void BandFilterPerSample(benchmark::State& state) {
  CEqBandFilter band;
  band.Setup(int(state.range(0)), 1000.0, 6.0, 1.0, int(state.range(1)), kFs, false, false);
  const std::vector<double> x = Noise(4096);
  double acc = 0;
  for (auto _ : state) {
    for (double v : x) acc += band.ProcessSample(v);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(x.size()));
}
BENCHMARK(BandFilterPerSample)
    ->ArgNames({"type", "slope"})
    ->Args({0, 0})->Args({1, 1})->Args({1, 15})->Args({6, 0})->Args({7, 15})
    ->Args({9, 3})->Args({10, 1})->Args({10, 15})->Args({14, 7})->Args({15, 15});

// A band gliding to a new frequency redesigns on every sample.
void BandFilterWhileSmoothing(benchmark::State& state) {
  CEqBandFilter band;
  const int type = int(state.range(0));
  band.Setup(type, 1000.0, 6.0, 1.0, 3, kFs, false, false);
  const std::vector<double> x = Noise(4096);
  double acc = 0;
  bool up = true;
  for (auto _ : state) {
    band.Setup(type, up ? 4000.0 : 1000.0, 6.0, 1.0, 3, kFs, false, true);
    up = !up;
    for (double v : x) acc += band.ProcessSample(v);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(x.size()));
}
BENCHMARK(BandFilterWhileSmoothing)->ArgName("type")->Arg(0)->Arg(1)->Arg(10);

void ButterworthDesignSetup(benchmark::State& state) {
  platform::ButterworthDesign design(platform::ButterworthKind::kBandShelf);
  double f = 1000;
  for (auto _ : state) {
    design.Setup(kFs, int(state.range(0)), f, 1.4, 6.0);
    f = f == 1000 ? 1001 : 1000;
    benchmark::DoNotOptimize(design.Section(0).B0());
  }
}
BENCHMARK(ButterworthDesignSetup)->ArgName("order")->Arg(2)->Arg(16);

// One second of stereo audio pushed on the audio side, then the display side's transforms and
// curves. args: bins M
void AnalyserPerSecondOfAudio(benchmark::State& state) {
  const int bins = int(state.range(0));
  CSpectrumAnalyser a;
  a.Setup(bins, 4, 2, 2, 131072, kFs);
  a.SetDecay(50, 1);
  a.enabled = true;
  const std::vector<double> left = Noise(int(kFs)), right = Noise(int(kFs));
  const double* x[2] = {left.data(), right.data()};
  for (auto _ : state) {
    for (int i = 0; i < int(kFs); i += 512) {
      const double* block[2] = {x[0] + i, x[1] + i};
      a.PushSamples(block, std::min(512, int(kFs) - i), 2, 0, true);
    }
    a.ProcessPending();
    a.ComputeCurves();
    benchmark::DoNotOptimize(a.liveCurve[0]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kFs));
}
BENCHMARK(AnalyserPerSecondOfAudio)->ArgName("bins")->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

// Up chain, nothing in between, down chain, per 512-sample block of 48 kHz stereo.
void OversamplingRoundTrip(benchmark::State& state) {
  const int factor = int(state.range(0));
  const int block = 512;
  COversampler os;
  os.Setup(factor, kFs, block, 2, 2, 2);
  const std::vector<double> x = Noise(block);
  for (auto _ : state) {
    for (int c = 0; c < 2; ++c) {
      const int up = os.upChains[c]->Process(x.data(), block, &os.upOutputs[c]);
      const int down = os.downChains[c]->Process(os.upOutputs[c], up, &os.downOutputs[c]);
      benchmark::DoNotOptimize(down);
    }
  }
  state.SetItemsProcessed(state.iterations() * block);  // stereo frames
  state.counters["latency"] = os.LatencySamples();
}
BENCHMARK(OversamplingRoundTrip)->ArgName("factor")->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// A second instance's set-up finds its kernels in the cache.
void OversamplerSetupWithCachedKernels(benchmark::State& state) {
  COversampler first;
  first.Setup(int(state.range(0)), kFs, 512, 2, 2, 2);
  for (auto _ : state) {
    COversampler os;
    os.Setup(int(state.range(0)), kFs, 512, 2, 2, 2);
    benchmark::DoNotOptimize(os.upChains);
  }
}
BENCHMARK(OversamplerSetupWithCachedKernels)->ArgName("factor")->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
