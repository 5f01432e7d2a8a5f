// Nyssar's editor: a paint of the phase meter with one frame's points (1600, at 48 kHz and 30
// frames a second), the first paint of a full buffer (what piles up while the editor is closed),
// and the whole skin repainted with a signal on the meter. Goals: 1 ms, 60 ms and 4 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "bench/ProductEditorBench.h"
#include "products/Nyssar/Nyssar.h"
#include "products/Nyssar/meter/IPhaseMeter.h"

namespace {

struct Editor : bench::ProductEditor<Nyssar> {
  Editor() : ProductEditor("qf-nyssar-editor-bench") {
    plug->GuiOpened();
    RunNoise();
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
  // Frames of a wide mix, part out of phase, handed over as the audio thread hands them.
  void HandOver(int frames) {
    PhasePointHandover& points = plug->phasePoints;
    int position = points.BeginAppend();
    const int start = position;
    for (int i = 0; i < frames && position >= 0; ++i, ++frame) {
      const double w = 2 * std::numbers::pi * 220 * frame / 48000;
      points.Append(position, 0.5 * std::sin(w) + 0.2 * std::sin(6 * w), 0.45 * std::sin(w + 0.6) - 0.15 * std::sin(3.5 * w));
    }
    if (position >= 0) points.EndAppend(start, position);
  }
  void PaintMeter() { plug->editor->PaintControls(plug->PhaseMeter()->drawBounds); }
  long frame = 0;
};

void BM_NyssarMeterPaintOfOneFrame(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) {
    state.PauseTiming();
    editor.HandOver(1600);
    state.ResumeTiming();
    editor.PaintMeter();
  }
}
BENCHMARK(BM_NyssarMeterPaintOfOneFrame)->Unit(benchmark::kMicrosecond);

void BM_NyssarMeterFirstPaintOfAFullBuffer(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) {
    state.PauseTiming();
    editor.HandOver(PhasePointHandover::kCapacity);
    state.ResumeTiming();
    editor.PaintMeter();
  }
}
BENCHMARK(BM_NyssarMeterFirstPaintOfAFullBuffer)->Unit(benchmark::kMillisecond);

void BM_NyssarEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) {
    state.PauseTiming();
    editor.HandOver(1600);
    state.ResumeTiming();
    editor.Paint();
  }
}
BENCHMARK(BM_NyssarEditorRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
