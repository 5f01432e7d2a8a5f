// Morvane's whole audio path at 48 kHz stereo as a host drives it, in blocks of 512: default
// settings, and with all twelve bands active, without oversampling and at 2x and 4x. Noise over
// the threshold keeps the engine reducing. Real-time factor = the "realtime" counter (seconds of
// audio per second).
#include <benchmark/benchmark.h>

#include "bench/ProductBench.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Morvane/Morvane.h"

namespace {

using namespace morvane;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second

using product_signals::Set;

ProductPtr<Morvane> MakeMorvane(int osMode, bool allBands) {
  auto plugin = bench::MakeProduct<Morvane>("qf-morvane-bench-XXXXXX", kRate, kBlock);
  Set(*plugin, kOsMode, osMode);
  if (allBands) {
    // Peaks, shelves, cuts and both families, spread over the range.
    const int types[kBands] = {1, 3, 0, 0, 10, 0, 7, 0, 14, 0, 4, 2};
    for (int b = 0; b < kBands; ++b) {
      Set(*plugin, BandParam(b, kFilterType), types[b]);
      Set(*plugin, BandParam(b, kFilterGain), b % 2 ? 6.0 : -4.0);
      Set(*plugin, BandParam(b, kFilterActive), 1);
    }
  }
  return plugin;
}

void BM_MorvaneBlock(benchmark::State& state) {
  auto plugin = MakeMorvane(static_cast<int>(state.range(0)), state.range(1) != 0);
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
}

}  // namespace

// (OS Mode, all twelve bands active)
BENCHMARK(BM_MorvaneBlock)->ArgNames({"os", "bands"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
