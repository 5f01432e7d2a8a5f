// Nyssar's audio path at 48 kHz stereo as a host drives it, in blocks of 512: the defaults (pan
// with spectral panning), and all five stages on. Real-time factor = the "realtime" counter
// (seconds of audio per second); time_per_frame that of one stereo frame.
#include <benchmark/benchmark.h>

#include "bench/ProductBench.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Nyssar/Nyssar.h"

namespace {

using namespace nyssar;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second

enum Setting { kDefaults, kEveryStage };

void BM_NyssarBlock(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Nyssar>("qf-nyssar-bench-XXXXXX", kRate, kBlock);
  const int setting = int(state.range(0));
  if (setting != kDefaults) {
    for (int mode : {kMono2Stereo_offon, kStereoWidth_offon, kPan_offon, kSpectralPan_offon, kBassFocus_offon})
      Set(*plugin, mode, 1);
    Set(*plugin, kStereoWidthStrength_pct, 150);
    Set(*plugin, kPanPosition_pct, 30);
  }
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
  const double frames = double(state.iterations()) * kBlock * kBlocks;
  state.counters["time_per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_NyssarBlock)->ArgName("setting")->DenseRange(kDefaults, kEveryStage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
