// How long Pellinor's audio thread waits for the instance lock while the host changes "OS Mode"
// (off, 4x, 2x in turn) or "Filter Mode" (through its seven modes at 4x), at 192 kHz with blocks
// of 512 frames (bench::TimeChangesWhileAudioRuns).
#include "bench/ProductBench.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Pellinor/Pellinor.h"

namespace {

using namespace pellinor;
using product_signals::Set;

void BM_LockWaitDuringAChange(benchmark::State& state) {
  const bool filterMode = state.range(0) == 1;
  auto plugin = bench::MakeProduct<Pellinor>("qf-pellinor-lock-XXXXXX", 192000, 512);
  Set(*plugin, kOsMode, filterMode ? 2 : 0);
  bench::TimeChangesWhileAudioRuns(state, *plugin, 512, 5, [&](int step) {
    if (filterMode)
      Set(*plugin, kFilterMode, (step + 1) % 7);
    else
      Set(*plugin, kOsMode, (step + 1) % 3 == 1 ? 2 : (step + 1) % 3 == 2 ? 1 : 0);
  });
  state.SetLabel(filterMode ? "Filter Mode at 4x" : "OS Mode off -> 4x -> 2x");
}

BENCHMARK(BM_LockWaitDuringAChange)->ArgName("filterMode")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(42);

}  // namespace

BENCHMARK_MAIN();
