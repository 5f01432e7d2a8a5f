// Palomet's scope painted with a full history (706 points of levels and a gate that opens and
// closes) and every trace on, at the default windows and at the narrowest: the plot's grid, ticks,
// reference lines and traces, then its plane. Goal: 3 ms at 100 %.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/ProductEditorBench.h"
#include "products/Palomet/Palomet.h"
#include "products/Palomet/controls/ILoudnessScope.h"

namespace {

struct Editor : bench::ProductEditor<Palomet> {
  explicit Editor(bool narrow) : ProductEditor("qf-palomet-scope-bench") {
    plug->GuiOpened();
    for (int i = 0; i < 2 * LoudnessScopeHistory::kCapacity; ++i)
      plug->scope.history.AddPoint(-30 + 10 * std::sin(i * 0.05), -25 + 8 * std::cos(i * 0.03), 6 * std::sin(i * 0.01),
                                   (i / 40) % 2);
    if (narrow) {
      plug->scope.window.xScale = plug->scope.window.yScale = 0;
      plug->scope.window.UpdateTime();
      plug->scope.window.UpdateLevel();
    }
    plug->scopeHandover.Publish(plug->scope);
    plug->GuiRefreshTick(nullptr);
  }
  void PaintScope() {
    ILoudnessScope* scope = plug->Scope();
    scope->Paint(plug->editor);
  }
};

void BM_PalometScopePaint(benchmark::State& state) {
  Editor editor(state.range(0) != 0);
  for (auto _ : state) editor.PaintScope();
}
BENCHMARK(BM_PalometScopePaint)->ArgName("narrow")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
