// Cavrel's audio path at 48 kHz stereo as a host drives it, in blocks of 512: two needles in each
// meter mode, one needle in stereo and in mid, and two needles in mid and side with a delay (the
// needles then run sample by sample through their rings). Real-time factor = the "realtime"
// counter (seconds of audio per second); ns per frame = 1e9 / (48000 x realtime). And how long a
// host's change of the meter mode (both needles set up anew) holds the instance lock while audio
// runs at 192 kHz.
#include <benchmark/benchmark.h>

#include "bench/ProductBench.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Cavrel/Cavrel.h"

namespace {

using namespace cavrel;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second

void BM_CavrelTwoNeedles(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Cavrel>("qf-cavrel-bench-XXXXXX", kRate, kBlock);
  Set(*plugin, kMeterMode, double(state.range(0)));
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
}

// 0: one needle in stereo VU, 1: one needle in mid PPM, 2: two needles in mid and side EBU SL with
// a delay of 100 ms.
void BM_CavrelOtherLayouts(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Cavrel>("qf-cavrel-bench-XXXXXX", kRate, kBlock);
  const int setting = int(state.range(0));
  if (setting < 2) Set(*plugin, kGUILayout, kOneNeedle);
  if (setting == 1) {
    Set(*plugin, kProcessingMode, kMid);
    Set(*plugin, kMeterMode, kPpm);
  }
  if (setting == 2) {
    Set(*plugin, kProcessingMode1, 1);
    Set(*plugin, kMeterMode, kEbuSl);
    Set(*plugin, kDelay, 100);
  }
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
}

void BM_CavrelModeChangeWhileAudioRuns(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Cavrel>("qf-cavrel-bench-XXXXXX", 192000, kBlock);
  bench::TimeChangesWhileAudioRuns(state, *plugin, kBlock, 2,
                                   [&](int step) { plugin->SetParameterFromHost(kMeterMode, (step % 7) / 6.0); });
}

}  // namespace

BENCHMARK(BM_CavrelTwoNeedles)->ArgName("mode")->DenseRange(kPeak, kPpm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CavrelOtherLayouts)->ArgName("setting")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CavrelModeChangeWhileAudioRuns)->Iterations(140)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
