// One dynamic band on stereo noise at -6 dBFS, in blocks of 4096 at 192 kHz (4x of 48 kHz):
// each type and the static form, the detector on the band's input through its filter. The
// items counter is band samples (pairs) per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "products/Vardune/dsp/DynamicBand.h"

namespace {

constexpr double kRate = 192000.0;
constexpr int kFrames = 4096;

void BM_DynamicBand(benchmark::State& state) {
  const int type = int(state.range(0));
  const bool isStatic = state.range(1) != 0;
  DynamicBand band;
  band.Init(kRate);
  band.Setup(state.range(2), 2, 10, 20, -9, type, 1000, 0.7, 3);
  std::vector<double> a(kFrames), b(kFrames), x(kFrames), y(kFrames);
  uint32_t seed = 1;
  for (int i = 0; i < kFrames; ++i) {
    seed = seed * 1664525u + 1013904223u;
    x[size_t(i)] = (int(seed >> 9) - (1 << 22)) / double(1 << 24);
    y[size_t(i)] = -x[size_t(i)];
  }
  for (auto _ : state) {
    a = x;
    b = y;
    band.ProcessBlock(a.data(), b.data(), a.data(), b.data(), kFrames, DynamicBand::kAll, isStatic, false, true);
    benchmark::DoNotOptimize(a[0]);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

}  // namespace

BENCHMARK(BM_DynamicBand)->ArgNames({"type", "static", "threshold"})->ArgsProduct({{0, 1, 2}, {0, 1}, {-30, 0}});
BENCHMARK_MAIN();
