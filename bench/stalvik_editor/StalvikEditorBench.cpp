// Stalvik's editor: the whole skin repainted, and one meter tick (a new set of read-outs from the
// hand-over written into the needles, the peak read-out and the over lamp, then what that dirtied
// repainted, as the editor's timer does), and a second instance's editor opened beside a first.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>

#include "bench/ProductEditorBench.h"
#include "products/Stalvik/Stalvik.h"

namespace {

struct Editor : bench::ProductEditor<Stalvik> {
  Editor() : ProductEditor("qf-stalvik-bench") {
    plug->GuiOpened();
    Paint();
  }
};

void BM_StalvikEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_StalvikEditorRepaint)->Unit(benchmark::kMillisecond);

void BM_StalvikMeterTick(benchmark::State& state) {
  Editor editor;
  editor.TimeMeterTicks(state, [](int n) {
    StalvikMeterReadings r;
    r.vuNeedle = (n % 50) / 50.0;
    r.peakNeedle = r.vuNeedle + 0.1;
    r.peakDb = -20 + (n % 50) * 0.3;
    r.over = n % 7 == 0;
    return r;
  });
}
BENCHMARK(BM_StalvikMeterTick)->Unit(benchmark::kMicrosecond);

// The process's resident memory in bytes; 0 when unknown.
double ResidentBytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0;
  long size = 0, resident = 0;
  const bool read = std::fscanf(file, "%ld %ld", &size, &resident) == 2;
  std::fclose(file);
  return read ? double(resident) * double(sysconf(_SC_PAGESIZE)) : 0;
}

// A second instance made and its editor opened while the first's is open (the editor is built
// with the instance). "added MB" is what the second instance with its editor open and painted
// adds to the resident memory, measured once before the timed runs (later ones reuse freed memory).
void BM_StalvikSecondEditorOpen(benchmark::State& state) {
  Editor first;
  const double before = ResidentBytes();
  {
    Editor second;
    state.counters["added MB"] = (ResidentBytes() - before) / 1e6;
  }
  for (auto _ : state) {
    Stalvik* plug = static_cast<Stalvik*>(CreatePlugin(nullptr));
    plug->GuiOpened();
    state.PauseTiming();
    plug->GuiClosing();
    DestroyPlugin(plug);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StalvikSecondEditorOpen)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
