// Morvane's whole editor repainted with all twelve bands active and both analysers showing a
// second of noise: a quiet repaint (the graph keeps each curve per pixel column between changes),
// one after a band change (that band's curve and the sums are asked again), and at 150 %. Beside
// it the band equalisers' form of the display, at their editor's size and place, with twelve
// active bands, the five sums, both spectra in their three kinds and a reference.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/ProductEditorBench.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/tests/EqTestProduct.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace {

struct Editor : bench::ProductEditor<Morvane> {
  explicit Editor(int scaleIndex) : ProductEditor("qf-morvane-bench") {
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
    RunNoise();
  }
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

// An analyser's three kinds over the bins and the display points, and a reference of its own.
struct BandEqDisplay {
  static constexpr int kBins = 4097, kPoints = 134;

  BandEqDisplay() {
    using P = EqTestProduct;
    graphics = new IGraphicsWin(&plug, 872, 632, 60);
    graphics->AddBackgroundPanel(IArgbColour(255, 16, 18, 21));
    scope = plug.MakeScope(graphics, IBounds(92, 84, 789, 428));
    plug.ConnectGraphics(graphics);
    for (int b = 0; b < P::kBands; ++b) {
      graphics->EnterParameterValue(P::Active(b), 1, false);
      graphics->EnterParameterValue(P::Type(b), b % 4 == 3 ? 10 : 0, false);
      graphics->EnterParameterValue(P::Gain(b), b % 2 ? 6 : -6, false);
      graphics->EnterParameterValue(P::Channel(b), b % 5, false);
    }
    for (int k = 0; k < 5; ++k) scope->channelCurveShown[k] = 1;
    for (int i = 0; i < kPoints; ++i) frequencies.push_back(10 * std::pow(2205.0, i / double(kPoints - 1)));
    for (int c = 0; c < 3; ++c) {
      for (int i = 0; i < kBins; ++i) bins[c].push_back((0.1 + 0.02 * c) / std::sqrt(1.0 + i));
      for (double f : frequencies) points[c].push_back((0.1 + 0.02 * c) / std::sqrt(1 + f / 20));
    }
    for (ScopeSource* s : {&scope->sourceA, &scope->sourceB}) {
      s->binCount = kBins;
      s->pointCount = kPoints;
      s->pointFrequencies = frequencies.data();
      for (int c = 0; c < 3; ++c) s->binLevels[c] = bins[c].data(), s->pointLevels[c] = points[c].data();
    }
    scope->sourceChannel[0] = scope->sourceChannel[1] = scope->sourceChannel[2] = 1;
    scope->SetReference(kPoints, frequencies.data(), points[1].data(), kBins, bins[1].data());
    scope->showReference = 1;
    scope->SetReferenceLevel(-6);
  }
  void Paint() { graphics->PaintControls(IBounds(0, 0, 872, 632)); }

  EqTestProduct plug{true};
  IGraphicsWin* graphics;  // the plug-in's
  IScope* scope;
  std::vector<double> bins[3], points[3], frequencies;
};

void BM_BandEqDisplayRepaint(benchmark::State& state) {
  BandEqDisplay display;
  display.Paint();
  for (auto _ : state) display.Paint();
}
BENCHMARK(BM_BandEqDisplayRepaint)->Unit(benchmark::kMillisecond);

void BM_BandEqDisplayRepaintAfterBandChange(benchmark::State& state) {
  BandEqDisplay display;
  int n = 0;
  for (auto _ : state) {
    display.graphics->EnterParameterValue(EqTestProduct::Gain(5), ++n % 2 ? 3 : -3, false);
    display.Paint();
  }
}
BENCHMARK(BM_BandEqDisplayRepaintAfterBandChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
