// Painting the loudness history graph with every layer on, in an editor of 900 x 400 pixels,
// while the history grows by one entry per frame: a 10-second, a one-hour and a 24-hour history
// (864000 entries), each shown over its whole length, and the 24-hour one also over its last
// 10 seconds (the overview still spans it all). A stored copy of the history rides along. The
// first paint of a history reads every entry once; FirstPaint measures that on its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "dsp/loudness/display/IGraphControl.h"
#include "framework/core/testing/RecordingWrapper.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "platform/graphics/WindowSystem.h"

namespace {

HistoryEntry EntryAt(int i) {
  HistoryEntry e;
  const double t = i / 10.0;
  e.integrated = -23.0;
  e.values[HistoryEntry::kShortTerm] = -23 + 6 * std::sin(t / 90) + 3 * std::sin(t * 1.3);
  e.values[HistoryEntry::kMomentary] = e.values[HistoryEntry::kShortTerm] - 2 + 4 * std::sin(t * 2.7);
  e.values[HistoryEntry::kRange] = 8.0;
  e.values[HistoryEntry::kRangeLow] = -29 + std::sin(t / 200);
  e.values[HistoryEntry::kRangeHigh] = -18 + std::sin(t / 150);
  e.values[HistoryEntry::kPlr] = 10 + 6 * std::sin(t / 110);
  e.values[HistoryEntry::kPsr] = 8 + 4 * std::sin(t / 70);
  e.dialoguePresence = std::sin(t / 7) > 0.3 ? 1 : 0;
  e.flags[HistoryEntry::kAlertShortTermMax] = e.values[HistoryEntry::kShortTerm] > -16.0;
  e.marker = i % 20000 == 5;
  e.integers[HistoryEntry::kHours] = i / 36000;
  e.integers[HistoryEntry::kMinutes] = i / 600 % 60;
  e.integers[HistoryEntry::kSeconds] = i / 10 % 60;
  e.integers[HistoryEntry::kTenths] = i % 10;
  return e;
}

constexpr int kLongest = 864000 + 100000;

struct Histories {
  Histories() {
    live.Setup(kLongest);
    stored.Setup(kLongest);
  }
  void Fill(int count) {
    live.Clear();
    stored.Clear();
    for (int i = 0; i < count; ++i) {
      const HistoryEntry e = EntryAt(i);
      live.AddCopy(e);
      stored.AddCopy(e);
    }
  }
  LoudnessHistory live, stored;
};

Histories& Shared() {
  static Histories histories;
  return histories;
}

struct Editor {
  Editor() {
    platform::SetWindowBackend(nullptr);
    plug = std::make_unique<RecordingWrapper>(0, "2-2");
    editor = new IGraphicsWin(plug.get(), 900, 400, 25);
    editor->AddBackgroundPanel(IArgbColour(255, 30, 30, 60));
    graph = new IGraphControl(plug.get(), IBounds(40, 10, 880, 390), 1.0);
    editor->AddControl(graph);
    plug->ConnectGraphics(editor);
    editor->drawArea = IBounds(0, 0, 900, 400);
    graph->showSL = graph->showML = graph->showLRA = graph->showPLR = graph->showPSR = graph->showIL = 1;
    graph->showTarget = graph->showPresence = graph->showStored = 1;
    graph->loudnessAlerts = graph->peakAlerts = graph->rangeAlerts = 1;
    graph->SetDistributionMode(IGraphControl::kDistributionSL);
    graph->HandleHover(600, 200, IMouseKeys());
  }
  std::unique_ptr<RecordingWrapper> plug;
  IGraphicsWin* editor = nullptr;  // owned by the plug-in
  IGraphControl* graph = nullptr;  // owned by the editor
};

// range(0): entries; range(1): time-scale selection.
void PaintGrowingHistory(benchmark::State& state) {
  const int count = int(state.range(0));
  Histories& h = Shared();
  h.Fill(count);
  Editor e;
  e.graph->history = &h.live;
  e.graph->storedHistory = &h.stored;
  e.graph->SelectTimeScale(int(state.range(1)));
  e.graph->Paint(e.editor);  // takes the history in
  int next = count;
  for (auto _ : state) {
    h.live.Add(EntryAt(next++));
    benchmark::DoNotOptimize(e.graph->Paint(e.editor));
  }
  state.counters["entries"] = double(next);
}
BENCHMARK(PaintGrowingHistory)
    ->ArgNames({"entries", "timescale"})
    ->Args({100, 0})        // 10 s shown over 10 s
    ->Args({36000, 11})     // one hour over one hour
    ->Args({864000, 17})    // 24 hours over 24 hours
    ->Args({864000, 0})     // the last 10 s of 24 hours
    ->Unit(benchmark::kMillisecond);

void FirstPaint(benchmark::State& state) {
  Histories& h = Shared();
  h.Fill(int(state.range(0)));
  std::unique_ptr<Editor> e;
  for (auto _ : state) {
    state.PauseTiming();
    e = std::make_unique<Editor>();
    e->graph->history = &h.live;
    e->graph->storedHistory = &h.stored;
    e->graph->SelectTimeScale(17);
    state.ResumeTiming();
    benchmark::DoNotOptimize(e->graph->Paint(e->editor));
  }
}
BENCHMARK(FirstPaint)->Arg(864000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
