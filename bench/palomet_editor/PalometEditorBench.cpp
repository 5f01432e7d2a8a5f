// Palomet's editor: the whole skin repainted with a full scope history (706 points of levels and
// a gate that opens and closes) and every trace on; and one scope frame of the editor's timer
// (a new point published, the refresh tick taking it up, what that dirtied repainted), whose
// share of a core at 25 frames a second (its processor time) is the counter "core % at 25 fps". Goals: 6 ms for the
// repaint, under 5 % of a core for the frames.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>

#include "bench/ProductEditorBench.h"
#include "products/Palomet/Palomet.h"

namespace {

// The calling thread's processor time: a core's share, whatever else the machine runs.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void AddPoint(LoudnessScopeHistory& history, int i) {
  history.AddPoint(-30 + 10 * std::sin(i * 0.05), -25 + 8 * std::cos(i * 0.03), 6 * std::sin(i * 0.01), (i / 40) % 2);
}

struct Editor : bench::ProductEditor<Palomet> {
  Editor() : ProductEditor("qf-palomet-editor-bench") {
    plug->GuiOpened();
    RunNoise();
    for (int i = 0; i < 2 * LoudnessScopeHistory::kCapacity; ++i) AddPoint(plug->scope.history, i);
    plug->scopeHandover.Publish(plug->scope);
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
};

void BM_PalometEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_PalometEditorRepaint)->Unit(benchmark::kMillisecond);

void BM_PalometScopeFrame(benchmark::State& state) {
  Editor editor;
  int n = 0;
  double pixels = 0, areas = 0, seconds = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    AddPoint(editor.plug->scope.history, n++);
    editor.plug->scopeHandover.Publish(editor.plug->scope);
    editor.plug->GuiRefreshTick(nullptr);
    editor.PaintDirty(pixels, areas);
    seconds += ThreadSeconds() - start;
  }
  state.counters["repainted pixels"] = pixels;
  state.counters["core % at 25 fps"] = n ? 100.0 * 25.0 * seconds / n : 0.0;
}
BENCHMARK(BM_PalometScopeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
