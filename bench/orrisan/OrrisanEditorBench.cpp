// Orrisan's whole editor repainted with twelve active bands and both analysers showing noise
// (goal: 8 ms at 100 %), also after a band change (that band's curve and the sums are asked
// again) and with every display option on; and the editor's refresh tick that takes the meters'
// readings (goal: 2 ms).
#include <benchmark/benchmark.h>

#include "bench/ProductEditorBench.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Orrisan/Orrisan.h"

using namespace orrisan;

namespace {

struct Editor : bench::ProductEditor<Orrisan> {
  explicit Editor(bool everyDisplayOption = false) : ProductEditor("qf-orrisan-editor-bench") {
    auto set = [&](int index, double plain) {
      plug->SetParameterFromHost(index, plug->ParameterAt(index)->PlainToNormalized(plain));
    };
    if (everyDisplayOption) {
      for (const int option : {kShowAddEqCurves, kShowMusicalNote, kShowMax, kHiResAnalyzer, kPredictivePostSpectrum,
                               kShowReference})
        set(option, 1);
      set(kSmoothSpectrumCurve, 2);
      set(kFrequencyTracking, 2);
      set(kSpectrogramMode, 2);
      set(kEqCheatSheet, 1);
      for (int k = 0; k < 5; ++k) set(kShowCurveAll + k, 1);
    }
    for (int b = 0; b < kBands; ++b) {
      set(BandParam(b, kFilterActive), 1);
      set(BandParam(b, kFilterType), b % 4 == 3 ? 10 : 0);
      set(BandParam(b, kFilterGain), b % 2 ? 6 : -6);
    }
    plug->GuiOpened();
    RunNoise();
    plug->GuiRefreshTick(nullptr);
  }
};

void BM_OrrisanEditorRepaint(benchmark::State& state) {
  Editor editor;
  editor.Paint();
  for (auto _ : state) editor.Paint();
  state.counters["spectrum points"] = editor.plug->scope->sourceB.pointCount;
}
BENCHMARK(BM_OrrisanEditorRepaint)->Unit(benchmark::kMillisecond);

void BM_OrrisanEditorRepaintEveryDisplayOption(benchmark::State& state) {
  Editor editor(true);
  editor.Paint();
  for (auto _ : state) {
    editor.plug->GuiRefreshTick(nullptr);
    editor.Paint();
  }
}
BENCHMARK(BM_OrrisanEditorRepaintEveryDisplayOption)->Unit(benchmark::kMillisecond);

void BM_OrrisanEditorRepaintAfterBandChange(benchmark::State& state) {
  Editor editor;
  const int gain = BandParam(5, kFilterGain);
  int n = 0;
  for (auto _ : state) {
    editor.plug->SetParameterFromHost(gain, editor.plug->ParameterAt(gain)->PlainToNormalized(++n % 2 ? 3 : -3));
    editor.plug->GuiRefreshTick(nullptr);
    editor.Paint();
  }
}
BENCHMARK(BM_OrrisanEditorRepaintAfterBandChange)->Unit(benchmark::kMillisecond);

// The tick alone: the meters' readings of an audio frame written into their controls.
void BM_OrrisanEditorRefreshTick(benchmark::State& state) {
  Editor editor;
  editor.Paint();
  int n = 0;
  for (auto _ : state) {
    MainMeterReadings r;
    for (int side = 0; side < 2; ++side) {
      r.levelDb[side] = -40 + (n + 11 * side) % 40;
      r.maximumDb[side] = -3;
    }
    ++n;
    editor.plug->meterHandover.Publish(r);
    editor.plug->GuiRefreshTick(nullptr);
  }
}
BENCHMARK(BM_OrrisanEditorRefreshTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
