// Cost of the band spectrum analyser on 44.1 kHz stereo as nanoseconds per input frame (the
// "per_frame" counter), by bin count; and of one equiripple FIR design by tap count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "framework/dsp/CMFFT1.h"
#include "framework/dsp/RemezFirDesigner.h"

namespace {

constexpr int kBlock = 4410;  // 100 ms

void BM_CMFFT1Block(benchmark::State& state) {
  CMFFT1 analyser;
  analyser.SetParam(CMFFT1::kBins, double(state.range(0)));
  analyser.SetParam(CMFFT1::kMode, 2);
  std::vector<double> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
  for (int n = 0; n < kBlock; ++n) {
    left[n] = 0.5 * std::sin(0.07 * n);
    right[n] = 0.3 * std::sin(0.011 * n);
  }
  const double* in[2] = {left.data(), right.data()};
  double* out[2] = {outLeft.data(), outRight.data()};
  for (auto _ : state) {
    analyser.ProcessBlock(in, out, kBlock);
    benchmark::DoNotOptimize(analyser.GetDataPointer(CMFFT1::kMeanBands));
  }
  state.counters["per_frame"] =
      benchmark::Counter(kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CMFFT1Block)->Arg(1024)->Arg(4096)->Arg(16384);

void BM_RemezLowPass(benchmark::State& state) {
  const int taps = int(state.range(0));
  std::vector<double> h(kRemezMaxTaps);
  for (auto _ : state) benchmark::DoNotOptimize(RemezDesignFilter(taps, 0.4, 0, 0.05, kRemezLowPass, h.data(), nullptr));
}
BENCHMARK(BM_RemezLowPass)->Arg(31)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
