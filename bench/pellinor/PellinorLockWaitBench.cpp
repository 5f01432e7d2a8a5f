// How long Pellinor's audio thread waits for the instance lock while the host changes "OS Mode"
// (off, 4x, 2x in turn) or "Filter Mode" (through its seven modes at 4x), at 192 kHz with blocks
// of 512 frames (bench::TimeChangesWhileAudioRuns); and how long after a change its kernels are
// heard with blocks back to back.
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

// How long after a change its kernels are heard while blocks run back to back at 48 kHz with
// twelve bands at +-6 dB (bench::TimeChangeUntilHeard): "Filter Mode" through the six FIR modes at
// 1x and at 4x, and a band's gain edited in "LinearPhase Max" at 4x, the longest kernels.
void BM_KernelsHeardWithBlocksBackToBack(benchmark::State& state) {
  const int kind = int(state.range(0));
  auto plugin = bench::MakeProduct<Pellinor>("qf-pellinor-lock-XXXXXX", 48000, 512);
  for (int b = 0; b < kBands; ++b) {
    Set(*plugin, BandParam(b, kFilterType), 0);
    Set(*plugin, BandParam(b, kFilterFreq), 40.0 * (b + 1) * (b + 1));
    Set(*plugin, BandParam(b, kFilterGain), b % 2 ? -6 : 6);
    Set(*plugin, BandParam(b, kFilterActive), 1);
  }
  Set(*plugin, kOsMode, kind == 0 ? 0 : 2);
  Set(*plugin, kFilterMode, 6);
  bench::TimeChangeUntilHeard(
      state, *plugin, 512,
      [&](int step) {
        if (kind < 2)
          Set(*plugin, kFilterMode, 1 + step % 6);
        else
          Set(*plugin, BandParam(3, kFilterGain), step % 2 ? -6 : 6);
      },
      [&] { return !plugin->firHandover.Pending(); });
  state.SetLabel(kind == 0 ? "Filter Mode at 1x" : kind == 1 ? "Filter Mode at 4x" : "band gain, LinearPhase Max at 4x");
}

BENCHMARK(BM_KernelsHeardWithBlocksBackToBack)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(24);

BENCHMARK(BM_LockWaitDuringAChange)->ArgName("filterMode")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(42);

}  // namespace

BENCHMARK_MAIN();
