// The spectrum display's repaint at the twelve-band products' size: every band active with its
// curve, the sum curves, and an analyser source of 1025 bins in each of the three modes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/tests/EqTestProduct.h"

namespace {

// The analyser source is given raw pointers into this object's own vectors, so a Display must stay
// where it was built, and the vectors must not grow afterwards.
struct Display {
  explicit Display(int analyserMode) {
    graphics = new IGraphicsWin(&plug, 872, 450, 25);
    graphics->AddBackgroundPanel(IArgbColour(255, 16, 18, 21));
    scope = plug.MakeScope(graphics, IBounds(0, 0, 872, 450));
    plug.ConnectGraphics(graphics);
    // Even bands get -6 and odd ones 6, so no band is left at zero gain.
    for (int b = 0; b < EqTestProduct::kBands; ++b) {
      graphics->EnterParameterValue(EqTestProduct::Active(b), 1, false);
      graphics->EnterParameterValue(EqTestProduct::Gain(b), b % 2 ? 6 : -6, false);
    }
    for (int i = 0; i < 1025; ++i) bins.push_back(0.1 / std::sqrt(1.0 + i));
    // Points are evenly spaced in ratio, about 6 % apart: i = 0 gives 10 and i = 133 gives 10 *
    // 2205 = 22050.
    for (int i = 0; i < 134; ++i) frequencies.push_back(10 * std::pow(2205.0, i / 133.0));
    for (double f : frequencies) points.push_back(0.1 / std::sqrt(1 + f / 20));
    ScopeSource& a = scope->sourceA;
    a.binCount = 1025;
    a.pointCount = 134;
    a.pointFrequencies = frequencies.data();
    // All three level slots share the same two arrays, which were filled above so that their
    // addresses are final.
    for (int c = 0; c < 3; ++c) a.binLevels[c] = bins.data(), a.pointLevels[c] = points.data();
    scope->analyserMode = analyserMode;
    scope->colourStripMode = 1;
  }
  EqTestProduct plug;
  IGraphicsWin* graphics;  // the plug-in's
  IScope* scope;
  std::vector<double> bins, frequencies, points;
};

void BM_ScopeRepaint(benchmark::State& state) {
  Display display(static_cast<int>(state.range(0)));
  for (auto _ : state) display.graphics->PaintControls(IBounds(0, 0, 872, 450));
  // Read after the loop, when the iteration count is complete: 16000 calls over 10 repaints of a
  // graph 800 wide give 2.
  state.counters["callbacks/column"] =
      double(display.plug.responseCalls) / double(state.iterations()) / display.scope->graphWidth;
}
BENCHMARK(BM_ScopeRepaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
