// Tiverin's whole editor repainted at its one size (100 %), with a band soloed, MultiChannel's
// routing menus lit and the dim on; and what one parameter change dirties, repainted as the
// editor's timer does.
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Tiverin/Tiverin.h"

namespace {

using namespace tiverin;

struct Editor : bench::ProductEditor<Tiverin> {
  Editor() : ProductEditor("qf-tiverin-bench") {
    for (const auto& [index, plain] : {std::pair{kProcessingMode, 5.0}, {kMFSolo, 1.0}, {kDimOffOn, 1.0}})
      product_signals::Set(*plug, index, plain);
    plug->PushParametersToGui();
    plug->GuiOpened();
    Paint();
  }
};

void BM_TiverinEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_TiverinEditorRepaint)->Unit(benchmark::kMillisecond);

void BM_TiverinEditorRepaintAfterAKnobMoves(benchmark::State& state) {
  Editor editor;
  double pixels = 0, areas = 0;
  int n = 0;
  for (auto _ : state) {
    editor.plug->editor->ReceiveParameterValue(kXOver2Freq, (n++ % 100) / 100.0, true);
    editor.PaintDirty(pixels, areas);
  }
  state.counters["pixels"] = pixels;
}
BENCHMARK(BM_TiverinEditorRepaintAfterAKnobMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
