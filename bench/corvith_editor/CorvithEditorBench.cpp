// Corvith's editor: the whole skin repainted with both scopes drawing and the histograms full;
// what a parameter change repaints (the transfer curve recomputed in its scope's paint), every
// parameter in turn, with the longest of those paints; and one meter tick (new read-outs, bars
// and histograms from the hand-overs written into the controls, then what that dirtied repainted,
// as the editor's timer does). Beside them, the step response with attack, hold and release at
// their longest: one background tick's slice of it, and the whole test at the host rate and at
// eight times it (what a paint would have had to run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/ProductEditorBench.h"
#include "products/Corvith/Corvith.h"
#include "products/Corvith/CorvithStepResponseJob.h"
#include "products/Corvith/controls/IScope2.h"

namespace {

using namespace corvith;

struct Editor : bench::ProductEditor<Corvith> {
  Editor() : ProductEditor("qf-corvith-bench") {
    plug->GuiOpened();
    RunNoise();
    // The step response the background tick would hand over, here at once.
    CChannelCompressor core;
    ComputeStepResponse(core, plug->settings, 48000, ScopeCurve::kPoints, plug->stepResponse);
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
};

void BM_CorvithEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_CorvithEditorRepaint)->Unit(benchmark::kMillisecond);

// Each parameter to a value away from the last as a host sets it, the refresh tick, and what that
// dirtied painted; "longest paint ms" is the slowest single paint of the last round.
void BM_CorvithParameterChangePaints(benchmark::State& state) {
  Editor editor;
  IGraphics* g = editor.plug->editor;
  double longest = 0;
  int round = 0;
  for (auto _ : state) {
    longest = 0;
    ++round;
    for (int index = 0; index < kNumParams; ++index) {
      if (index == kos_mode) continue;  // builds a stage on the background tick, not in a paint
      editor.plug->SetParameterFromHost(index, (round % 2) ? 0.7 : 0.3);
      g->ReceiveParameterValue(index, (round % 2) ? 0.7 : 0.3, true);
      const auto start = std::chrono::steady_clock::now();
      editor.plug->GuiRefreshTick(nullptr);
      if (g->CollectDirtyRects()) g->PaintDirtyRects();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  state.counters["longest paint ms"] = longest;
}
BENCHMARK(BM_CorvithParameterChangePaints)->Unit(benchmark::kMillisecond);

void BM_CorvithMeterTick(benchmark::State& state) {
  Editor editor;
  editor.TimeMeterTicks(state, [](int n) {
    CorvithMeterReadings r;
    for (int m = 0; m < kCorvithMeters; ++m) r.bar[m] = (n % 40) / 40.0;
    r.readoutDb[kMainInputMeter] = -20 + (n % 40) * 0.3;
    r.clip[0] = n % 9 == 0;
    r.heldInputDb = -30 + n % 20;
    r.heldOutputDb = -35 + n % 20;
    r.currentInputDb = -40 + n % 30;
    r.currentOutputDb = -42 + n % 30;
    return r;
  }, [&editor] { editor.plug->histogramHandover.Publish(editor.plug->histograms); });
}
BENCHMARK(BM_CorvithMeterTick)->Unit(benchmark::kMicrosecond);

// Argument 0: one tick's slice at 48 kHz; 1: the whole test at 48 kHz; 2: the whole test at 384 kHz.
void BM_CorvithLongestStepResponse(benchmark::State& state) {
  Editor editor;
  for (int index : {kAttack_ms, kHold_ms, kRelease_ms}) editor.plug->SetParameterFromHost(index, 1.0);
  const double rate = state.range(0) == 2 ? 8 * 48000.0 : 48000.0;
  CChannelCompressor core;
  StepResponseRun run;
  ScopeCurve curve;
  for (auto _ : state) {
    run.Start(core, editor.plug->settings, rate, ScopeCurve::kPoints);
    if (state.range(0) == 0)
      run.Advance(core, CorvithStepResponseJob::kFramesPerTick, curve);
    else
      while (!run.Advance(core, CorvithStepResponseJob::kFramesPerTick, curve)) {
      }
    benchmark::DoNotOptimize(curve.y[ScopeCurve::kPoints - 1]);
  }
  state.counters["test s"] = double(run.Frames()) / rate;
}
BENCHMARK(BM_CorvithLongestStepResponse)->ArgName("run")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
