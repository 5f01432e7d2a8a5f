// What a host's change costs Corvith's audio thread at 48 kHz, blocks of 512:
// - BM_LockWaitDuringAChange: the longest wait for the instance lock and how long the change
//   holds it (bench::TimeChangesWhileAudioRuns), for "OS Mode" between 1x and 8x (its stage is
//   built on the background tick, so the change itself only asks for it), the threshold and the
//   look-ahead (which move the latency).
// - BM_StageHeardAfterAChange: with blocks back to back, as an export runs them, the wall time
//   from an "OS Mode" change to the first block processed at the new factor.
// - BM_SetUpForARate: a host's set-up at a new rate (the stage built, the latency reserved for
//   every factor), alternating between the rate given and 44.1 / 48 of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/ProductBench.h"
#include "products/Corvith/Corvith.h"

namespace {

using namespace corvith;

constexpr double kRate = 48000.0;
constexpr int kFrames = 512;

void SetPlain(Corvith& plugin, int index, double plain) {
  plugin.SetParameterFromHost(index, plugin.ParameterAt(index)->PlainToNormalized(plain));
}

void BM_LockWaitDuringAChange(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Corvith>("qf-corvith-change-XXXXXX", kRate, kFrames);
  const int which = int(state.range(0));
  const int parameter = which == 0 ? kos_mode : which == 1 ? kThreshold_db : klookahead;
  bench::TimeChangesWhileAudioRuns(state, *plugin, kFrames, 20, [&](int step) {
    SetPlain(*plugin, parameter, which == 0 ? (step % 2) * 3 : which == 1 ? -(step % 30) : step % 2 ? 5.0 : 0.0);
  });
  state.SetLabel(which == 0 ? "OS Mode 1x <-> 8x" : which == 1 ? "Threshold" : "LookAhead 0 <-> 5 ms");
}

void BM_StageHeardAfterAChange(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Corvith>("qf-corvith-change-XXXXXX", kRate, kFrames);
  std::vector<double> in(kFrames, 0.1), out0(kFrames), out1(kFrames);
  double* ins[2] = {in.data(), in.data()};
  double* outs[2] = {out0.data(), out1.data()};
  double longestMs = 0;
  int step = 0;
  for (auto _ : state) {
    const int osMode = (step++ % 2) * int(state.range(0));
    SetPlain(*plugin, kos_mode, osMode);
    const auto t0 = std::chrono::steady_clock::now();
    while (plugin->StagePending()) plugin->ProcessDoubleBlock(ins, 2, outs, 2, kFrames);
    longestMs =
        std::max(longestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["longest_ms"] = longestMs;
  state.SetLabel(state.range(0) == 1 ? "1x <-> 2x" : state.range(0) == 2 ? "1x <-> 4x" : "1x <-> 8x");
}

void BM_SetUpForARate(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Corvith>("qf-corvith-change-XXXXXX", kRate, kFrames);
  const double rates[2] = {double(state.range(0)), state.range(0) * 44100.0 / 48000.0};
  int step = 0;
  for (auto _ : state) plugin->IFxWrapper::Setup(rates[step++ % 2], kFrames);
  state.SetLabel(state.range(0) == 48000 ? "48 <-> 44.1 kHz" : "192 <-> 176.4 kHz");
}

}  // namespace

BENCHMARK(BM_LockWaitDuringAChange)->ArgName("change")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StageHeardAfterAChange)->ArgName("os")->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SetUpForARate)->ArgName("rate")->Arg(48000)->Arg(192000)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
