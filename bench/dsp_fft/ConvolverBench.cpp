// Cost of one second of 48 kHz stereo audio through the convolvers, in blocks of B samples, for
// impulse responses of 1 000 to 100 000 taps, beside direct time-domain convolution.
#include <algorithm>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/dsp/CLowLatencyConvolver.h"
#include "framework/dsp/CPartitionedConvolver.h"

namespace {

constexpr int kRate = 48000;

// Reseeded on every call, so equal n and seed give equal numbers; the direct run gets the
// convolvers' taps and input this way.
std::vector<double> Noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> x(n);
  for (auto& v : x) v = dist(rng);
  return x;
}

// Seeds 10 and 11 match BM_DirectConvolution's taps. The length is set before the copy, which
// writes through Samples(c) unchecked.
void Fill(ConvolverImpulse& impulse, int taps) {
  impulse.SetChannelCount(2);
  impulse.SetLength(taps);
  for (int c = 0; c < 2; ++c) {
    const std::vector<double> h = Noise(taps, 10 + c);
    std::copy(h.begin(), h.end(), impulse.Samples(c));
  }
}

// The convolver keeps its state between iterations, so a later pass starts on the tail of the one
// before. block must be above 0, or t would never advance.
template <typename Convolver>
void RunSecond(benchmark::State& state, Convolver& convolver, int block) {
  const std::vector<double> left = Noise(kRate, 1), right = Noise(kRate, 2);
  double sink = 0;
  for (auto _ : state) {
    // Whole blocks only: 64 gives 750 of them, 512 gives 93 (47616 samples) and leaves the last
    // 384 unfed.
    for (int t = 0; t + block <= kRate; t += block) {
      const double* in[2] = {left.data() + t, right.data() + t};
      convolver.PushInput(in, block, 2);
      const int n = convolver.ProcessAvailable(block, false);
      // The output pointers are read only when n is not 0, and before ConsumeOutput is told of
      // those n samples.
      sink += n ? convolver.OutputReadPointers()[0][0] : 0.0;
      convolver.ConsumeOutput(n);
    }
  }
  benchmark::DoNotOptimize(sink);
  // An iteration stands for about a second of audio, so iterations per second is the multiple of
  // real time: 5 ms each shows as 200.
  state.counters["realtime_x"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Arguments: taps, block size (0: direct first stage with 64-sample calls).
void BM_LowLatencyConvolver(benchmark::State& state) {
  const int taps = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  ConvolverImpulse impulse;
  Fill(impulse, taps);
  CLowLatencyConvolver convolver;
  convolver.LoadImpulse(impulse, 0, 0, 0, 0, block, true);
  convolver.Clear();
  // LoadImpulse gets the 0 itself; only the feeding loop needs a real step in its place.
  RunSecond(state, convolver, block ? block : 64);
}

// One partitioned stage over the whole impulse, with the block as its partition; range 2: float
// spectra.
void BM_PartitionedConvolver(benchmark::State& state) {
  const int taps = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  ConvolverImpulse impulse;
  Fill(impulse, taps);
  CPartitionedConvolver stage;
  stage.SetFloatSpectra(state.range(2) != 0);
  // The length passed is twice the partition: a block of 64 asks for 128.
  stage.LoadImpulse(impulse, 2 * block, 0, 0, false, true, true);
  RunSecond(state, stage, block);
}

// Direct convolution of both channels, the history kept in a linear buffer.
void BM_DirectConvolution(benchmark::State& state) {
  const int taps = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  const std::vector<double> h[2] = {Noise(taps, 10), Noise(taps, 11)};
  std::vector<double> reversed[2];
  // With the taps reversed, both factors are read upwards: for 3 taps the sum is h[2]x[j] +
  // h[1]x[j+1] + h[0]x[j+2], where x[j+2] is the current input sample.
  for (int c = 0; c < 2; ++c) reversed[c].assign(h[c].rbegin(), h[c].rend());
  const std::vector<double> input[2] = {Noise(kRate, 1), Noise(kRate, 2)};
  // The taps - 1 leading zeros are the silence before the first sample. The highest index read,
  // (kRate - 1) + (taps - 1), is the last element.
  std::vector<double> history[2] = {std::vector<double>(taps - 1 + kRate, 0.0), std::vector<double>(taps - 1 + kRate, 0.0)};
  for (int c = 0; c < 2; ++c) std::copy(input[c].begin(), input[c].end(), history[c].begin() + taps - 1);
  std::vector<double> out(block);
  double sink = 0;
  for (auto _ : state) {
    for (int t = 0; t + block <= kRate; t += block)
      for (int c = 0; c < 2; ++c) {
        const double* x = history[c].data() + t;
        for (int j = 0; j < block; ++j) {
          double sum = 0;
          for (int k = 0; k < taps; ++k) sum += reversed[c][k] * x[j + k];
          out[j] = sum;
        }
        sink += out[0];
      }
  }
  benchmark::DoNotOptimize(sink);
  state.counters["realtime_x"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Impulses(benchmark::internal::Benchmark* b) {
  // Args go by position: taps is range(0), block range(1).
  for (int block : {64, 512})
    for (int taps : {1000, 10000, 100000}) b->Args({taps, block});
  b->ArgNames({"taps", "block"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_LowLatencyConvolver)->Apply(Impulses)->Args({1000, 0})->Args({10000, 0})->Args({100000, 0});
BENCHMARK(BM_PartitionedConvolver)->Apply([](benchmark::internal::Benchmark* b) {
  for (int block : {64, 512, 2048, 16384})
    for (int taps : {1000, 10000, 100000})
      for (int floatSpectra : {0, 1}) b->Args({taps, block, floatSpectra});
  b->ArgNames({"taps", "block", "float"})->Unit(benchmark::kMillisecond);
});
// At 100000 taps one pass takes 2 x 47616 x 100000, about 9.5 billion, multiply-adds, hence the
// single iteration.
BENCHMARK(BM_DirectConvolution)->Args({1000, 512})->Args({10000, 512})->Args({100000, 512})
    ->ArgNames({"taps", "block"})->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
