// Pellinor's whole editor repainted with twelve active bands, both analysers showing a second of
// noise and a reference shown: a quiet repaint, one with every display option on, one after a
// band change (that band's curve and the sums are asked again), at 100 % and 200 %, and one after
// a change the display does not show.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/ProductEditorBench.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Pellinor/Pellinor.h"

using namespace pellinor;

namespace {

struct Editor : bench::ProductEditor<Pellinor> {
  // everyDisplayOption: what a saved project may hold at its most costly, every curve and view the
  // display offers on, the spectrum drawn from its raw bins on the high-resolution analyser.
  explicit Editor(int scaleIndex, bool everyDisplayOption = false) : ProductEditor("qf-pellinor-editor-bench") {
    auto set = [&](int index, double plain) {
      plug->SetParameterFromHost(index, plug->ParameterAt(index)->PlainToNormalized(plain));
    };
    if (everyDisplayOption) {
      for (const int option : {kShowAddEqCurves, kShowMusicalNote, kLargeScope, kShowMax, kHiResAnalyzer,
                               kPredictivePostSpectrum, kDeltaSpectrum})
        set(option, 1);
      set(kSmoothSpectrumCurve, 2);
      set(kFrequencyTracking, 2);
      set(kSpectrogramMode, 2);
      set(kEqCheatSheet, 1);
    }
    for (int b = 0; b < kBands; ++b) {
      set(BandParam(b, kFilterActive), 1);
      set(BandParam(b, kFilterType), b % 4 == 3 ? 10 : 0);
      set(BandParam(b, kFilterGain), b % 2 ? 6 : -6);
      set(BandParam(b, kFilterSource), b % 5);
    }
    for (int k = 0; k < 5; ++k) set(kShowCurveAll + k, 1);
    set(kGuiScale, scaleIndex);
    std::vector<double> frequencies(plug->reference.bandCount), levels(plug->reference.bandCount);
    for (size_t i = 0; i < frequencies.size(); ++i) {
      frequencies[i] = 10.0 * std::pow(2.0, i / 12.0);
      levels[i] = 0.1 / std::sqrt(1.0 + i);
    }
    plug->CommitReference(frequencies.data(), levels.data());
    set(kShowReference, 1);
    plug->GuiOpened();
    RunNoise();
    plug->GuiRefreshTick(nullptr);
  }
};

void BM_PellinorEditorRepaint(benchmark::State& state) {
  Editor editor(static_cast<int>(state.range(0)));
  editor.Paint();
  for (auto _ : state) editor.Paint();
  state.counters["width"] = editor.plug->editor->width;
  state.counters["spectrum points"] = editor.plug->scope->sourceB.pointCount;
}
BENCHMARK(BM_PellinorEditorRepaint)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

// What the editor's timer repaints once a tick with every display option on (goal: 16 ms at 100 %,
// 50 ms at 200 %).
void BM_PellinorEditorRepaintEveryDisplayOption(benchmark::State& state) {
  Editor editor(static_cast<int>(state.range(0)), true);
  editor.Paint();
  for (auto _ : state) {
    editor.plug->GuiRefreshTick(nullptr);
    editor.Paint();
  }
  state.counters["spectrum points"] = editor.plug->scope->sourceB.pointCount;
}
BENCHMARK(BM_PellinorEditorRepaintEveryDisplayOption)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_PellinorEditorRepaintAfterBandChange(benchmark::State& state) {
  Editor editor(static_cast<int>(state.range(0)));
  const int gain = BandParam(5, kFilterGain);
  int n = 0;
  for (auto _ : state) {
    editor.plug->SetParameterFromHost(gain, editor.plug->ParameterAt(gain)->PlainToNormalized(++n % 2 ? 3 : -3));
    editor.plug->GuiRefreshTick(nullptr);
    editor.Paint();
  }
}
BENCHMARK(BM_PellinorEditorRepaintAfterBandChange)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

// A host automating a parameter the display does not show: the responses stay cached.
void BM_PellinorEditorRepaintAfterOutputChange(benchmark::State& state) {
  Editor editor(2);
  int n = 0;
  for (auto _ : state) {
    editor.plug->SetParameterFromHost(kOutputGain, ++n % 2 ? 0.4 : 0.6);
    editor.plug->GuiRefreshTick(nullptr);
    editor.Paint();
  }
}
BENCHMARK(BM_PellinorEditorRepaintAfterOutputChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
