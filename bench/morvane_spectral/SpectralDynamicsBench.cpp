// Cost of one second of 48 kHz stereo audio through the spectral dynamics engine in blocks of 512
// samples, per quality mode, with Morvane's default settings, a detector over the threshold in
// most bins and the slope read-out on. Beside it, the same run times the transforms a frame needs
// on their own (the engine's two of N points plus one for the slope read-out, and the
// convolver's six of 2N: two for the new kernels, and per channel one forward and one inverse),
// so that "over_floor" says how much the rest of the work adds.
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/dsp/ComplexFft.h"
#include "products/Morvane/dsp/CSpectralDynamics.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

std::vector<double> Noise(size_t n, unsigned seed, double amplitude) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-amplitude, amplitude);
  std::vector<double> x(n);
  for (auto& v : x) v = dist(rng);
  return x;
}

void Configure(CSpectralDynamics& engine) {
  engine.SetThreshold(-20);
  engine.SetTimes(25, 25);
  engine.selectivity = 0.85 * 0.85;
  engine.slope = 3;
  engine.channelLink = 0.75 * 0.5;
  engine.SetStrength(1);
  engine.SetMaxReduction(-90);
  engine.slopeReadoutEnabled = true;
}

// Seconds the transforms of `frames` frames of size n take alone, best of a few runs.
double TransformSeconds(int n, double frames) {
  const std::vector<double> source = Noise(size_t(8) * n, 5, 1.0);
  std::vector<double> small(2 * size_t(n)), large(4 * size_t(n));
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < int(frames + 0.999); ++f) {
      for (int k = 0; k < 3; ++k) {
        std::memcpy(small.data(), source.data(), small.size() * sizeof(double));
        FftComplexTransform(small.data(), n, k == 1);
      }
      for (int k = 0; k < 6; ++k) {
        std::memcpy(large.data(), source.data(), large.size() * sizeof(double));
        FftComplexTransform(large.data(), 2 * n, k >= 4);
      }
      benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best * frames / int(frames + 0.999);
}

void BM_SpectralDynamics(benchmark::State& state) {
  const int quality = static_cast<int>(state.range(0));
  CSpectralDynamics engine;
  engine.Setup(kRate, quality, 1, false);
  Configure(engine);
  const std::vector<double> main[2] = {Noise(kRate, 1, 0.5), Noise(kRate, 2, 0.5)};
  std::vector<double> out[2] = {std::vector<double>(kRate), std::vector<double>(kRate)};
  double elapsed = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t + kBlock <= kRate; t += kBlock) {
      const double* in[2] = {main[0].data() + t, main[1].data() + t};
      double* o[2] = {out[0].data() + t, out[1].data() + t};
      engine.ProcessBlock(in, in, o, kBlock, 2, 1.0);
    }
    benchmark::DoNotOptimize(out[0].data());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    elapsed += took.count();
  }
  const int n = engine.FrameSize();
  const double frames = double(kRate / kBlock * kBlock) / n;
  const double floor = TransformSeconds(n, frames);
  const double perSecond = elapsed / double(state.iterations());
  state.counters["N"] = n;
  state.counters["transforms_per_frame"] = 9;
  state.SetLabel("3 of N and 6 of 2N complex points per frame");
  state.counters["realtime_x"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["floor_realtime_x"] = 1.0 / floor;
  state.counters["over_floor"] = perSecond / floor;
}

}  // namespace

BENCHMARK(BM_SpectralDynamics)->DenseRange(0, 4)->ArgName("quality")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
