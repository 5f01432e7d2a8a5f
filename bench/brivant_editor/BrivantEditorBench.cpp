// Brivant's editor: the whole editor repainted at 100 % and 200 %, and one meter tick (a new set
// of read-outs from the hand-over written into the needles, read-outs, lamps and the shown
// gain-reduction meter, then what that dirtied repainted, as the editor's timer does).
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "products/Brivant/Brivant.h"

namespace {

using namespace brivant;

struct Editor : bench::ProductEditor<Brivant> {
  explicit Editor(int guiScale) : ProductEditor("qf-brivant-editor-bench") {
    // A busy page: the first compressor shown with its meter.
    plug->SetParameterFromHost(kModuleDisplayMode, plug->ParameterAt(kModuleDisplayMode)->PlainToNormalized(4));
    plug->SetParameterFromHost(kGuiScale, plug->ParameterAt(kGuiScale)->PlainToNormalized(guiScale));
    plug->GuiOpened();
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
};

void BM_BrivantEditorRepaint(benchmark::State& state) {
  Editor editor(static_cast<int>(state.range(0)));
  for (auto _ : state) editor.Paint();
  state.counters["width"] = editor.plug->editor->width;
}
// GUI scale 2 is 100 %, 6 is 200 %.
BENCHMARK(BM_BrivantEditorRepaint)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_BrivantMeterTick(benchmark::State& state) {
  Editor editor(2);
  editor.TimeMeterTicks(state, [](int n) {
    BrivantMeterReadings r;
    r.meterMode = 0;
    r.reference = -18;
    for (int side = 0; side < 2; ++side) {
      r.needle[side] = (n % 50) / 50.0;
      r.holdNeedle[side] = r.needle[side] + 0.1;
      r.lamp[side] = n % 7 == 0;
      r.holdDb[side] = -20 + (n % 50) * 0.3;
      r.maximumDb[side] = r.holdDb[side] + 1;
    }
    for (double& meter : r.gainReductionMeter) meter = (n % 30) / 30.0;
    return r;
  });
}
BENCHMARK(BM_BrivantMeterTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
