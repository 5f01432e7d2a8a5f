// Kestrow's editor at its one size (100 %): the whole editor repainted with a signal running, and
// one meter tick a round: the readings handed over, the refresh tick writing the six bars, their
// maxima, the clip lights and the two loudness read-outs, and what that dirtied repainted.
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Kestrow/Kestrow.h"

namespace {

using namespace kestrow;

struct Editor : bench::ProductEditor<Kestrow> {
  Editor() : ProductEditor("qf-kestrow-editor-bench") {
    product_signals::Set(*plug, kThreshold, -12);
    product_signals::Set(*plug, kLoudnessMode, kLoudnessEbuIntegrated);
    RunNoise();
    plug->GuiOpened();
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
};

void BM_KestrowEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_KestrowEditorRepaint)->Unit(benchmark::kMillisecond);

void BM_KestrowMeterTick(benchmark::State& state) {
  Editor editor;
  editor.TimeMeterTicks(state, [](int n) {
    KestrowMeterReadings r;
    const double level = (n % 50) / 50.0;
    for (int m = 0; m < KestrowMeterReadings::kMeters; ++m) {
      r.bar[m] = level;
      r.maximumDb[m] = -0.1 * (n % 300);
    }
    r.inputClip[0] = r.outputClip[1] = n % 2 == 0;
    r.loudness[0] = -23 + 0.1 * (n % 40);
    r.loudness[1] = 4 + 0.1 * (n % 30);
    return r;
  });
}
BENCHMARK(BM_KestrowMeterTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
