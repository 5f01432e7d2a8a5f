// Vardune's EQ display repainted whole at 100 %: six dynamic bands with their own curves, the
// five sums (static to range filled, the live line read afresh), and the pre-filter, side-chain
// and post-filter spectra of a moving signal in their three kinds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "framework/core/ProductFactory.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Vardune/Vardune.h"

namespace {

using namespace vardune;

struct Display {
  Display() {
    folder = (std::filesystem::temp_directory_path() / "qf-vardune-bench").string();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    plug = static_cast<Vardune*>(CreatePlugin(nullptr));
    plug->editor->AddBackgroundPanel(IArgbColour(255, 16, 18, 21));
    scope = plug->MakeDisplay(IBounds(98, 54, 962, 404));
    plug->editor->AddControl(scope);
    plug->IFxWrapper::Setup(48000, 512);
    const double frequencies[kBands] = {80, 250, 800, 2500, 6000, 12000};
    for (int b = 0; b < kBands; ++b) {
      Set(BandParam(b, kFreq), frequencies[b]);
      Set(BandParam(b, kMakeup), b % 2 ? 4 : -3);
      Set(BandParam(b, kThreshold), -40);
      Set(BandParam(b, kRange), -12);
      Set(BandParam(b, kChMode), b % 5);
      Set(BandParam(b, kActive), kDynamic);
    }
    for (int index : {kShowPreFilterCurves, kPreFilterSpectrum, kSidechainSpectrum, kPostFilterSpectrum, kShowMax})
      Set(index, 1);
    for (int k = 0; k < 5; ++k) Set(kShowCurveAll + k, 1);
    plug->GuiOpened();
  }
  ~Display() {
    plug->GuiClosing();
    DestroyPlugin(plug);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  void Set(int index, double plain) {
    plug->SetParameterFromHost(index, plug->ParameterAt(index)->PlainToNormalized(plain));
  }
  // Audio for one editor frame, so that the spectra and live curves have something new.
  void Play() {
    constexpr int kFrames = 800;
    std::vector<double> channel[4];
    for (std::vector<double>& c : channel) c.resize(kFrames);
    for (int i = 0; i < kFrames; ++i, ++n) {
      const double t = n / 48000.0;
      const double x = (0.6 + 0.4 * std::sin(2 * std::numbers::pi * 3 * t)) *
                       std::sin(2 * std::numbers::pi * (60 + 8000 * std::fmod(t, 1.0)) * t);
      channel[0][size_t(i)] = channel[1][size_t(i)] = x;
      channel[2][size_t(i)] = channel[3][size_t(i)] = 0.5 * std::sin(2 * std::numbers::pi * 220 * t);
    }
    double* in[4] = {channel[0].data(), channel[1].data(), channel[2].data(), channel[3].data()};
    std::vector<double> outLeft(kFrames), outRight(kFrames);
    double* out[2] = {outLeft.data(), outRight.data()};
    plug->ProcessDoubleBlock(in, plug->NumInputs(), out, 2, kFrames);
    plug->GuiRefreshTick(nullptr);
  }
  void Paint() { plug->editor->PaintControls(scope->drawBounds); }

  std::string folder;
  Vardune* plug;
  IScope* scope;
  long n = 0;
};

void BM_VarduneDisplayRepaint(benchmark::State& state) {
  Display display;
  for (int i = 0; i < 60; ++i) display.Play();
  display.Paint();
  for (auto _ : state) {
    state.PauseTiming();
    display.Play();
    state.ResumeTiming();
    display.Paint();
  }
}
BENCHMARK(BM_VarduneDisplayRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
