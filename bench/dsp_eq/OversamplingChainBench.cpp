// The oversampling chain's round trip (up, an engine that copies, down) on 48 kHz stereo in
// host blocks of 512, per second of audio, beside its floor: the multiply-adds that its kernels
// imply for a direct polyphase filter (per stage and input sample, the kernel's taps for a
// doubling, half of them for a halving), timed as a plain dot-product loop in the same run.
// "x_realtime" is seconds of audio per second; "of_floor" is the round trip's time over its
// floor's for the same block (the floor timed in the same run), which should stay within 1.5.
// LongestLatency: what a product's set-up pays to know the longest latency of its chains up to
// 8x (one channel, slices of 2048), by building and measuring them or from their stages' lengths.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/dsp_eq/BenchNoise.h"
#include "dsp/eq/OversamplingChain.h"

namespace {

constexpr double kFs = 48000.0;
constexpr int32_t kBlock = 512;
constexpr int kChannels = 2;

// Multiply-adds per host sample and channel of a direct polyphase filter with the chain's
// kernels: each stage's taps per input sample of a doubling stage, half as many for a halving.
double ImpliedMultiplyAdds(const OversamplingChain& chain) {
  double total = 0;
  const CResamplerChain& up = *chain.resampling.upChains[0].Get();
  const CResamplerChain& down = *chain.resampling.downChains[0].Get();
  double rate = 1;  // input samples of the stage per host sample
  for (int32_t i = 0; i < up.stageCount; ++i, rate *= 2) total += rate * up.stages[i]->kernel->tapCount;
  for (int32_t i = 0; i < down.stageCount; ++i, rate /= 2) total += rate * 0.5 * down.stages[i]->kernel->tapCount;
  return total;
}

void SetRealtime(benchmark::State& state, double audioSecondsPerIteration) {
  state.counters["x_realtime"] =
      benchmark::Counter(audioSecondsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}

// The block's implied multiply-adds as dot products over kernel-long arrays.
struct DotProducts {
  std::vector<double> h, x;
  int64_t products = 0;
  int offset = 0;

  explicit DotProducts(const OversamplingChain& chain)
      : h(Noise(size_t(chain.resampling.upChains[0]->stages[0]->kernel->tapCount))),
        x(Noise(h.size() + 4096)),
        products(int64_t(ImpliedMultiplyAdds(chain) * kBlock * kChannels)) {}
  double Run() {
    const int32_t taps = int32_t(h.size());
    double sum = 0;
    for (int64_t done = 0; done < products; done += taps) {
      const double* window = x.data() + offset;
      for (int32_t t = 0; t < taps; ++t) sum += h[size_t(t)] * window[t];
      offset = (offset + 1) & 4095;
    }
    return sum;
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Seconds one block's dot products take, the least of three runs.
double FloorSecondsPerBlock(const OversamplingChain& chain) {
  DotProducts floor(chain);
  double least = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(floor.Run());
    least = std::min(least, Seconds(std::chrono::steady_clock::now() - start));
  }
  return least;
}

void RoundTrip(benchmark::State& state, OversamplingDesign design) {
  OversamplingChain chain;
  CreateOversamplingChain(chain, kFs, kBlock, kChannels, kChannels, int32_t(state.range(0)), design);
  const std::vector<double> left = Noise(kBlock, 1), right = Noise(kBlock, 2);
  std::vector<double> outLeft(kBlock), outRight(kBlock);
  const double* in[kChannels] = {left.data(), right.data()};
  double* out[kChannels] = {outLeft.data(), outRight.data()};
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    chain.Process(in, out, kBlock, [](const double* const* up, double* const* down, int32_t n) {
      for (int c = 0; c < kChannels; ++c) std::copy(up[c], up[c] + n, down[c]);
    });
    benchmark::DoNotOptimize(outLeft[0]);
  }
  const double perBlock = Seconds(std::chrono::steady_clock::now() - start) / double(state.iterations());
  SetRealtime(state, kBlock / kFs);
  state.counters["of_floor"] = perBlock / FloorSecondsPerBlock(chain);
  state.counters["latency"] = chain.LatencySamples();
  state.counters["madds_per_sample"] = ImpliedMultiplyAdds(chain);
}

void LongestLatency(benchmark::State& state, bool build) {
  const double rate = double(state.range(0));
  int32_t longest = 0;
  for (auto _ : state) {
    if (build) {
      OversamplingChainSet chains;
      CreateOversamplingChains(chains, rate, 2048, 1, 1, 1, kEqualiserOversampling, 8);
      longest = LongestOversamplingLatency(chains);
      ReleaseOversamplingChains(chains);
    } else {
      longest = LongestOversamplingLatency(rate, 8, kEqualiserOversampling);
    }
    benchmark::DoNotOptimize(longest);
  }
  state.counters["latency"] = longest;
}

BENCHMARK_CAPTURE(LongestLatency, built, true)->ArgName("rate")->Arg(48000)->Arg(192000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LongestLatency, from_stages, false)
    ->ArgName("rate")
    ->Arg(48000)
    ->Arg(192000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(RoundTrip, equaliser, kEqualiserOversampling)
    ->ArgName("factor")
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RoundTrip, wide, OversamplingDesign{4.0, 63.5})
    ->ArgName("factor")
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
