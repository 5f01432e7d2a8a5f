// Tesquel's editor: a repaint of the whole window of each type at 100 % and 300 % with a signal
// measured, and one meter refresh (the tick that writes the six bars, indicators and peak texts
// and the type's read-outs, then the paint of what it dirtied) while the audio measures between
// ticks. Goals: the whole repaint within 12 ms at 100 % and 40 ms at 300 %, the meter refresh
// within 3 ms at 100 %.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/ProductEditorBench.h"
#include "products/Tesquel/Tesquel.h"

namespace {

using Editor = bench::ProductEditor<Tesquel>;

void Set(Tesquel& fx, int index, double plain) {
  const double normalised = fx.ParameterAt(index)->PlainToNormalized(plain);
  fx.SetParameterFromHost(index, normalised);
  fx.editor->ReceiveParameterValue(index, normalised, true);
}

// 50 ms of a tone and noise in both channels at 48 kHz: one set of meter values for the editor.
void Play(Tesquel& fx, uint32_t& seed, int& frame) {
  constexpr int kFrames = 2400;
  std::vector<double> in0(kFrames), in1(kFrames), out0(kFrames), out1(kFrames);
  double* inputs[] = {in0.data(), in1.data()};
  double* outputs[] = {out0.data(), out1.data()};
  for (int i = 0; i < kFrames; ++i, ++frame) {
    seed = seed * 1664525u + 1013904223u;
    in0[i] = in1[i] = 0.2 * (seed / 4294967296.0 - 0.5) + 0.3 * std::sin(0.03 * frame) * (1 + std::sin(1e-4 * frame));
  }
  fx.ProcessDoubleBlock(inputs, 2, outputs, 2, kFrames);
}

void Prepare(Editor& e, int type, double scale) {
  e.RunNoise();
  Set(*e.plug, tesquel::kType, type);
  Set(*e.plug, tesquel::kGuiScale, scale);
  e.plug->GuiOpened();
  uint32_t seed = 1;
  int frame = 0;
  for (int i = 0; i < 20; ++i) Play(*e.plug, seed, frame);
  e.plug->GuiRefreshTick(nullptr);
  e.plug->GuiRefreshTick(nullptr);
}

void BM_TesquelWholeRepaint(benchmark::State& state) {
  Editor e("tesquel-editor-bench");
  Prepare(e, static_cast<int>(state.range(0)), state.range(1) / 100.0);
  for (auto _ : state) e.Paint();
  state.counters["width"] = e.plug->editor->width;
}

void BM_TesquelMeterRefresh(benchmark::State& state) {
  Editor e("tesquel-editor-bench");
  Prepare(e, static_cast<int>(state.range(0)), 1.0);
  e.Paint();
  uint32_t seed = 7;
  int frame = 0;
  double pixels = 0, areas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Play(*e.plug, seed, frame);
    state.ResumeTiming();
    e.plug->GuiRefreshTick(nullptr);
    e.PaintDirty(pixels, areas);
  }
  state.counters["repainted pixels"] = pixels;
  state.counters["repainted areas"] = areas;
}

}  // namespace

BENCHMARK(BM_TesquelWholeRepaint)->ArgsProduct({{0, 1, 2}, {100, 300}})->ArgNames({"type", "scale"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TesquelMeterRefresh)->DenseRange(0, 2)->ArgName("type")->Unit(benchmark::kMillisecond);
