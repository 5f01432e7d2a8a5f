// What a host's change costs Kestrow's audio thread at 48 kHz, blocks of 512: the longest wait for
// the instance lock and how long the change holds it (bench::TimeChangesWhileAudioRuns), for "OS
// Mode" between 1x and 8x (every factor's stage is built at set-up, so the change clears the one
// it puts to work), the threshold and the character (a new window).
#include <benchmark/benchmark.h>

#include "bench/ProductBench.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Kestrow/Kestrow.h"

namespace {

using namespace kestrow;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kFrames = 512;

void BM_LockWaitDuringAChange(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Kestrow>("qf-kestrow-change-XXXXXX", kRate, kFrames);
  const int which = int(state.range(0));
  const int parameter = which == 0 ? kOsMode : which == 1 ? kThreshold : kCharacter;
  bench::TimeChangesWhileAudioRuns(state, *plugin, kFrames, 20, [&](int step) {
    Set(*plugin, parameter, which == 0 ? (step % 2) * 3 : which == 1 ? -(step % 30) : (step % 2) * 100);
  });
  state.SetLabel(which == 0 ? "OS Mode 1x <-> 8x" : which == 1 ? "Threshold" : "Character 0 <-> 100 %");
}

}  // namespace

BENCHMARK(BM_LockWaitDuringAChange)->ArgName("change")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
