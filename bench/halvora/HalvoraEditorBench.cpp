// Halvora's editor in a headless window: one redraw tick (the refresh tick, then the paint of
// what it marked) while the graph shows an hour of history that grows by one entry a tick, and
// a repaint of the whole editor in the meter and the graph view, at 100 % and at 300 %. Goals:
// the tick under 5 ms, the whole repaint under 16 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Halvora/Halvora.h"

namespace {

constexpr int kHourEntries = 36000;
constexpr int kHourTimescale = 11;  // 120 x 30 s

void Set(Halvora& fx, int index, double plain) {
  fx.SetParameterFromHost(index, fx.ParameterAt(index)->PlainToNormalized(plain));
  fx.editor->ReceiveParameterValue(index, fx.ParameterAt(index)->PlainToNormalized(plain), true);
}

HistoryEntry Entry(int i) {
  HistoryEntry e{};
  const double wave = std::sin(i * 0.003) * 6.0 + std::sin(i * 0.071) * 2.0;
  e.integrated = -23.0 + 0.5 * std::sin(i * 1e-4);
  for (double& v : e.values) v = -24.0 + wave;
  e.integers[0] = i / 36000, e.integers[1] = i / 600 % 60, e.integers[2] = i / 10 % 60, e.integers[3] = i % 10;
  return e;
}

struct Editor {
  explicit Editor(int displayMode, int scaleIndex = 2) {
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {0, 0, 900, 500}, nullptr, nullptr});
    fx = std::make_unique<Halvora>(nullptr, kHourEntries + 100000);
    fx->RecordingWrapper::Setup(48000.0, 480);
    Set(*fx, halvora::kWFilterMode, 1);
    Set(*fx, halvora::kGateMode, 2);
    Set(*fx, halvora::kDisplayMode, displayMode);
    Set(*fx, halvora::kGraphTimescale, kHourTimescale);
    Set(*fx, halvora::kGraphLRA, 1);
    for (int i = 0; i < kHourEntries; ++i) fx->LiveHistory().AddCopy(Entry(i));
    fx->editor->OpenWindow(host);
    fx->GuiOpened();
    Set(*fx, halvora::kGuiScale, scaleIndex);
    platform::AdvanceClock(17);
    platform::AdvanceClock(17);
  }
  ~Editor() {
    fx->editor->CloseWindow();
    fx.reset();
    platform::DestroyWindow(host);
    platform::SetWindowBackend(nullptr);
  }
  platform::Window* host = nullptr;
  std::unique_ptr<Halvora> fx;
};

void BM_HalvoraRefreshTickHourGraph(benchmark::State& state) {
  Editor e(1);
  int next = kHourEntries;
  for (auto _ : state) {
    state.PauseTiming();
    e.fx->LiveHistory().AddCopy(Entry(next++));
    e.fx->PublishReadouts();
    state.ResumeTiming();
    platform::AdvanceClock(17);
  }
  state.counters["entries"] = e.fx->LiveHistory().Count();
}

void BM_HalvoraWholeRepaint(benchmark::State& state) {
  Editor e(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  IGraphics& g = *e.fx->editor;
  for (auto _ : state) {
    g.RefreshAllControls(false);
    g.CollectDirtyRects();
    g.PaintControls(IBounds(0, 0, g.width, g.height));
  }
}

}  // namespace

BENCHMARK(BM_HalvoraRefreshTickHourGraph)->Unit(benchmark::kMillisecond);
// At 100 % and at the largest scale (300 %).
BENCHMARK(BM_HalvoraWholeRepaint)->ArgsProduct({{0, 1}, {2, 10}})->ArgNames({"graph", "scale"})->Unit(benchmark::kMillisecond);
