// Heskel's editor: the whole skin repainted at its one size, the big slope knob's frame included.
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "products/Heskel/Heskel.h"

namespace {

void BM_HeskelEditorRepaint(benchmark::State& state) {
  bench::ProductEditor<Heskel> editor("qf-heskel-editor-bench");
  editor.plug->GuiOpened();
  editor.plug->GuiRefreshTick(nullptr);
  editor.Paint();
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_HeskelEditorRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
