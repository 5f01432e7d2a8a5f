// Ambrell's editor: the whole skin repainted, and a meter tick (four needles, three LEDs and
// three texts handed over, set on their controls, and what that dirtied repainted).
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "products/Ambrell/Ambrell.h"

namespace {

struct Editor : bench::ProductEditor<Ambrell> {
  Editor() : ProductEditor("qf-ambrell-bench") {
    plug->GuiOpened();
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
};

void BM_AmbrellEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_AmbrellEditorRepaint)->Unit(benchmark::kMillisecond);

void BM_AmbrellMeterTick(benchmark::State& state) {
  Editor editor;
  int n = 0;
  double pixels = 0, areas = 0;
  for (auto _ : state) {
    const double t = (n++ % 40) / 40.0;
    AmbrellMeterReadings r;
    r.levelNeedle = t, r.holdNeedle = 1 - t, r.noiseNeedle = 0.3 + 0.1 * t, r.gainNeedle = 0.5 + 0.4 * (t - 0.5);
    r.clipLed = t > 0.9, r.idleLed = t < 0.5, r.rideLed = t >= 0.5;
    r.targetDb = -18 - (n % 3), r.gainScaleDb = 6 + 6 * (n % 2);
    editor.plug->meterHandover.Publish(r);
    editor.plug->GuiRefreshTick(nullptr);
    editor.PaintDirty(pixels, areas);
  }
  state.counters["repainted pixels"] = pixels;
  state.counters["repainted areas"] = areas;
}
BENCHMARK(BM_AmbrellMeterTick)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
