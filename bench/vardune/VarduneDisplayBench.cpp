// Vardune's editor at 100 %: the EQ display repainted whole (six dynamic bands with their own
// curves, the five sums with static to range filled and the live line read afresh, the
// pre-filter, side-chain and post-filter spectra of a moving signal in their three kinds), the
// whole editor repainted with its meters, the same with every display option on at 100 % and
// 200 %, and one meter tick (a new set of readings written into the six gain-reduction groups
// and both main meters, then what that dirtied repainted).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/ProductEditorBench.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Vardune/Vardune.h"

namespace {

using namespace vardune;

struct Display : bench::ProductEditor<Vardune> {
  // everyDisplayOption: what a saved project may hold at its most costly (every curve, spectrum
  // and view on, the high-resolution analyser and the large scope), at the GUI scale's index.
  explicit Display(bool everyDisplayOption = false, int scaleIndex = 2) : ProductEditor("qf-vardune-bench") {
    scope = plug->display;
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
    if (everyDisplayOption) {
      for (int index : {kAnalyzerShowGrid, kShowMusicalNote, kHiResAnalyzer, kPredictivePostSpectrum, kLargeScope,
                        kDeltaSpectrum, kEqCheatSheet})
        Set(index, 1);
      Set(kSmoothSpectrumCurve, 2);
      Set(kFrequencyTracking, 2);
      Set(kSpectrogramMode, 2);
    }
    Set(kGuiScale, scaleIndex);
    plug->GuiOpened();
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
  void PaintDisplay() { plug->editor->PaintControls(scope->drawBounds); }

  IScope* scope;
  long n = 0;
};

void BM_VarduneDisplayRepaint(benchmark::State& state) {
  Display display;
  for (int i = 0; i < 60; ++i) display.Play();
  display.PaintDisplay();
  for (auto _ : state) {
    state.PauseTiming();
    display.Play();
    state.ResumeTiming();
    display.PaintDisplay();
  }
}
BENCHMARK(BM_VarduneDisplayRepaint)->Unit(benchmark::kMillisecond);

// The whole editor repainted after each editor frame's audio.
void TimeEditorFrames(benchmark::State& state, Display& display) {
  for (int i = 0; i < 60; ++i) display.Play();
  display.Paint();
  for (auto _ : state) {
    state.PauseTiming();
    display.Play();
    state.ResumeTiming();
    display.Paint();
  }
}

void BM_VarduneEditorRepaint(benchmark::State& state) {
  Display display;
  TimeEditorFrames(state, display);
}
BENCHMARK(BM_VarduneEditorRepaint)->Unit(benchmark::kMillisecond);

// A frame of the editor's timer with every display option on, at 100 % and 200 % (goal: 16 ms
// and 50 ms).
void BM_VarduneEditorRepaintEveryDisplayOption(benchmark::State& state) {
  Display display(true, static_cast<int>(state.range(0)));
  TimeEditorFrames(state, display);
}
BENCHMARK(BM_VarduneEditorRepaintEveryDisplayOption)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_VarduneMeterTick(benchmark::State& state) {
  Display display;
  for (int i = 0; i < 60; ++i) display.Play();
  display.Paint();
  // Readings that move every meter: the display's own repaint is left out (the benchmark above).
  display.TimeMeterTicks(
      state,
      [](int n) {
        Vardune::MeterReadings r;
        for (int b = 0; b < kBands; ++b) {
          const double level = 0.1 + 0.8 * ((n + 7 * b) % 40) / 40.0;
          r.band[b] = {level, level, 0.25 + 0.7 * ((n + 3 * b) % 30) / 30.0, 0.3};
        }
        for (int side = 0; side < 2; ++side) {
          r.levelDb[side] = -40 + (n + 11 * side) % 40;
          r.maximumDb[side] = -3;
        }
        return r;
      },
      [&display] { display.scope->needsRedraw = false; });
}
BENCHMARK(BM_VarduneMeterTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
