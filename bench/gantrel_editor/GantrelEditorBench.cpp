// Gantrel's editor: the whole skin repainted, and a read-out tick (the loudness and true-peak
// texts in their closeness colours handed over, set on their controls, and what that dirtied
// repainted).
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "products/Gantrel/Gantrel.h"

namespace {

struct Editor : bench::ProductEditor<Gantrel> {
  Editor() : ProductEditor("qf-gantrel-bench") {
    plug->GuiOpened();
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
};

void BM_GantrelEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_GantrelEditorRepaint)->Unit(benchmark::kMillisecond);

// Every tick new numbers in new colours: both texts repainted each time.
void BM_GantrelReadoutTick(benchmark::State& state) {
  Editor editor;
  editor.TimeHandoverTicks(state, editor.plug->readoutHandover, [](int n) {
    GantrelReadouts r;
    Gantrel::FormatNumber(-23.0 - 0.1 * (n % 50), r.loudnessText, GantrelReadouts::kTextSize);
    Gantrel::FormatNumber(-1.0 - 0.1 * (n % 30), r.truePeakText, GantrelReadouts::kTextSize);
    r.loudnessColour = Gantrel::ClosenessColour((n % 11) / 10.0);
    r.truePeakColour = Gantrel::ClosenessColour((n % 7) / 6.0);
    return r;
  });
}
BENCHMARK(BM_GantrelReadoutTick)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
