// Lurasol's editor: the whole skin repainted after noise ran through the matched path, and one
// refresh tick (a new set of readings written into the needle, the two lamps and the peak
// read-out, the file-job check under the instance lock, then what that dirtied repainted, as the
// editor's timer does). Goals: 3 ms for the repaint, 0.5 ms for the tick.
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "products/Lurasol/Lurasol.h"

namespace {

struct Editor : bench::ProductEditor<Lurasol> {
  Editor() : ProductEditor("qf-lurasol-editor-bench") {
    plug->GuiOpened();
    plug->SetParameterFromHost(lurasol::kActivityState, 1.0);
    RunNoise();
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
};

void BM_LurasolEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_LurasolEditorRepaint)->Unit(benchmark::kMillisecond);

void BM_LurasolRefreshTick(benchmark::State& state) {
  Editor editor;
  editor.TimeMeterTicks(state, [](int n) {
    LurasolReadings r;
    r.referenceNeedle = (n % 5) * 0.25;
    r.captureLed = true;
    r.clipLed = n % 7 == 0;
    r.peakDb = -30 + (n % 50) * 0.3;
    return r;
  });
}
BENCHMARK(BM_LurasolRefreshTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
