// Cavrel's editor with two needles showing a signal: the whole skin repainted at 100 % and at
// 400 %; one meter tick at 100 % (a new set of readings written into the two needles, the two
// red needles, the two lamps and the four read-outs, then what that dirtied repainted); and a
// theme change, the rebuild with the new theme's images and the repaint after it: the first
// visit of each theme (its images decoded and scaled), then visits of themes already decoded.
// Goals: 8 ms and 60 ms for the repaints, 3 ms for the tick, 300 ms for the theme change.
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "products/Cavrel/Cavrel.h"

namespace {

using namespace cavrel;

constexpr int kScale100 = 2, kScale400 = 14;

struct Editor : bench::ProductEditor<Cavrel> {
  explicit Editor(int scaleIndex) : ProductEditor("qf-cavrel-editor-bench") {
    Set(kGUILayout, kTwoNeedles);
    Set(kGUIScale, scaleIndex);
    Set(kRedNeedleMode, 2);
    plug->GuiOpened();
    RunNoise();
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
  void Set(int index, double plain) {
    plug->SetParameterFromHost(index, plug->ParameterAt(index)->PlainToNormalized(plain));
  }
};

void BM_CavrelEditorRepaint(benchmark::State& state) {
  Editor editor(static_cast<int>(state.range(0)));
  for (auto _ : state) editor.Paint();
  state.counters["width"] = editor.plug->editor->width;
}
BENCHMARK(BM_CavrelEditorRepaint)->Arg(kScale100)->Arg(kScale400)->Unit(benchmark::kMillisecond);

void BM_CavrelMeterTick(benchmark::State& state) {
  Editor editor(kScale100);
  editor.TimeMeterTicks(state, [](int n) {
    CavrelReadings r;
    r.meterMode = kVu;
    for (int k = 0; k < 2; ++k) {
      r.level[k] = 0.05 + ((n + 13 * k) % 50) / 100.0;
      r.maximum[k] = r.level[k] + 0.1 + n % 7 * 0.01;
      r.held[k] = r.level[k] + 0.05;
      r.lamp[k] = (n + k) % 3 / 2.0;
    }
    return r;
  });
}
BENCHMARK(BM_CavrelMeterTick)->Unit(benchmark::kMicrosecond);

void BM_CavrelThemeChange(benchmark::State& state) {
  Editor editor(kScale100);
  int theme = 0;
  for (auto _ : state) {
    theme = (theme + 1) % kThemeCount;
    editor.Set(kTheme, theme);
    editor.plug->GuiRefreshTick(nullptr);
    editor.Paint();
  }
}
// The process keeps what it decoded: only the first run, before any other theme was shown, visits
// each of the other themes for the first time (run it first, and alone for a figure).
BENCHMARK(BM_CavrelThemeChange)->Name("BM_CavrelThemeChange/first")->Iterations(kThemeCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CavrelThemeChange)->Name("BM_CavrelThemeChange/decoded")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
