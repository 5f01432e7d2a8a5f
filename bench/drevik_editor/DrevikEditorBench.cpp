// Drevik's editor: the whole skin repainted with both meters showing a signal, and one meter tick
// (a new set of readings from the hand-over written into the four needles and the two read-outs,
// then what that dirtied repainted, as the editor's timer does). Goals: 4 ms for the repaint,
// 0.5 ms for the tick.
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "products/Drevik/Drevik.h"

namespace {

struct Editor : bench::ProductEditor<Drevik> {
  Editor() : ProductEditor("qf-drevik-editor-bench") {
    plug->GuiOpened();
    RunNoise();
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
};

void BM_DrevikEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_DrevikEditorRepaint)->Unit(benchmark::kMillisecond);

void BM_DrevikMeterTick(benchmark::State& state) {
  Editor editor;
  editor.TimeMeterTicks(state, [](int n) {
    DrevikMeterReadings r;
    for (int c = 0; c < 2; ++c) {
      r.needle[c] = ((n + 13 * c) % 50) / 50.0;
      r.holdNeedle[c] = r.needle[c] + 0.1;
      r.holdDb[c] = -20 + ((n + c) % 50) * 0.3;
    }
    return r;
  });
}
BENCHMARK(BM_DrevikMeterTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
