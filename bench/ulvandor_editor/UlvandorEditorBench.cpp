// Ulvandor's editor: the whole mixer repainted with every meter of the shown group showing a
// signal, and one meter tick (a new set from the hand-over written into the six meters and the
// priority LED of every channel, the main meters and the channel-active overlays, then what that
// dirtied repainted, as the editor's timer does). Goals: 6 ms for the repaint, 2 ms for the tick.
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "products/Ulvandor/Ulvandor.h"

namespace {

struct Editor : bench::ProductEditor<Ulvandor> {
  Editor() : ProductEditor("qf-ulvandor-editor-bench") {
    plug->GuiOpened();
    RunNoise();
    plug->meterHandover.Publish(Readings(0));
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
  // Every meter moving, the overlays of a few channels coming and going.
  static ulvandor::EditorMeters Readings(int n) {
    ulvandor::EditorMeters m;
    for (int k = 0; k < ulvandor::kChannels; ++k) {
      ulvandor::ChannelMeterValues& v = m.channel[k];
      const double at = ((n + 7 * k) % 60) / 60.0;
      v.inputMeter = at;
      v.inputMaximum = std::min(1.0, at + 0.1);
      v.inputThreshold = 0.3;
      v.outputMeter = at * 0.8;
      v.outputMaximum = at * 0.9;
      v.priority = at;
      v.overlayShown = (n + k) % 5 == 0;
    }
    for (int side = 0; side < 2; ++side) {
      m.mainMeter[side] = ((n + 11 * side) % 60) / 60.0;
      m.mainMaximum[side] = std::min(1.0, m.mainMeter[side] + 0.05);
    }
    return m;
  }
};

void BM_UlvandorEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_UlvandorEditorRepaint)->Unit(benchmark::kMillisecond);

void BM_UlvandorMeterTick(benchmark::State& state) {
  Editor editor;
  editor.TimeMeterTicks(state, &Editor::Readings);
}
BENCHMARK(BM_UlvandorMeterTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
