// Morvane's whole editor repainted with all twelve bands active and both analysers showing a
// second of noise: a quiet repaint (the graph keeps each curve per pixel column between changes),
// one after a band change (that band's curve and the sums are asked again), and at 150 %.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/ProductFactory.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace {

struct Editor {
  explicit Editor(int scaleIndex) {
    folder = (std::filesystem::temp_directory_path() / "qf-morvane-bench").string();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    plug = static_cast<Morvane*>(CreatePlugin(nullptr));
    IGraphics* g = plug->editor;
    auto enter = [&](int index, double plain) {
      g->EnterParameterValue(index, plug->ParameterAt(index)->PlainToNormalized(plain), true);
    };
    for (int b = 0; b < kBands; ++b) {
      enter(BandParam(b, kFilterActive), 1);
      enter(BandParam(b, kFilterType), b % 4 == 3 ? 10 : 0);
      enter(BandParam(b, kFilterGain), b % 2 ? 6 : -6);
      enter(BandParam(b, kFilterSource), b % 3);
    }
    for (int channel = 0; channel < 5; ++channel) plug->scope->channelCurveShown[channel] = 1;
    plug->GuiOpened();
    enter(kGuiScale, scaleIndex);
    plug->GuiRefreshTick(nullptr);
    plug->IFxWrapper::Setup(48000, 512);
    plug->SetActive(true);
    std::vector<double> in0(512), in1(512), out0(512), out1(512);
    double* inputs[] = {in0.data(), in1.data()};
    double* outputs[] = {out0.data(), out1.data()};
    uint32_t seed = 1;
    for (int block = 0; block < 100; ++block) {
      for (int i = 0; i < 512; ++i) {
        seed = seed * 1664525u + 1013904223u;
        in0[i] = in1[i] = 0.5 * (seed / 4294967296.0 - 0.5);
      }
      plug->ProcessDoubleBlock(inputs, 2, outputs, 2, 512);
    }
  }
  ~Editor() {
    plug->GuiClosing();
    DestroyPlugin(plug);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  void Paint() { plug->editor->PaintControls(IBounds(0, 0, plug->editor->width, plug->editor->height)); }

  std::string folder;
  Morvane* plug;
};

void BM_MorvaneEditorRepaint(benchmark::State& state) {
  Editor editor(static_cast<int>(state.range(0)));
  editor.Paint();
  for (auto _ : state) editor.Paint();
  state.counters["spectrum points"] = editor.plug->scope->sourceB.pointCount;
}
BENCHMARK(BM_MorvaneEditorRepaint)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_MorvaneEditorRepaintAfterBandChange(benchmark::State& state) {
  Editor editor(2);
  IGraphics* g = editor.plug->editor;
  const int gain = BandParam(5, kFilterGain);
  int n = 0;
  for (auto _ : state) {
    g->EnterParameterValue(gain, editor.plug->ParameterAt(gain)->PlainToNormalized(++n % 2 ? 3 : -3), true);
    editor.Paint();
  }
}
BENCHMARK(BM_MorvaneEditorRepaintAfterBandChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
