// Orrisan's audio path on the recording wrapper: 48 kHz stereo noise in blocks of 512, twelve
// active "A - Peak" bands at +6 dB, analysers and meters off, in "Zero Latency" at 1x, 2x and 4x and
// in every FIR mode at 1x (real-time factor = the "realtime" counter), LSP's equaliser x16 with
// twelve bells in its IIR mode in the same run; and how long a band edit in a FIR mode holds the
// instance lock at 1x, 2x and 4x (bench::TimeChangesWhileAudioRuns), its kernels built outside it,
// and a change of the main meters' channels; and how long a state loaded before the first block
// holds it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/LspEqualiser.h"
#include "bench/ProductBench.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/testing/ProductSignals.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Orrisan/Orrisan.h"

namespace {

using namespace orrisan;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;  // about one second

void SetTwelvePeaks(Orrisan& plugin, int filterMode, int osMode) {
  Set(plugin, kOsMode, osMode);
  Set(plugin, kFilterMode, filterMode);
  Set(plugin, kHold, 1);
  Set(plugin, kMainMeterChannelMode, 5);
  for (int b = 0; b < kBands; ++b) {
    Set(plugin, BandParam(b, kFilterGain), 6.0);
    Set(plugin, BandParam(b, kFilterActive), 1);
  }
  // The bands at their values, not gliding there.
  plugin.SetUpForSampleRate();
}

void BM_Orrisan(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Orrisan>("qf-orrisan-bench-XXXXXX", kRate, kBlock);
  // Kernels are built in the block, as offline: the timing does not wait for the background tick.
  plugin->hostOffline = true;
  SetTwelvePeaks(*plugin, int(state.range(0)), int(state.range(1)));
  std::vector<double> in[2], out[2];
  uint32_t seed = 1;
  for (int c = 0; c < 2; ++c) {
    in[c].resize(kFrames);
    out[c].resize(kFrames);
    for (double& v : in[c]) {
      seed = seed * 1664525u + 1013904223u;
      v = (int(seed >> 9) - (1 << 22)) / double(1 << 23);
    }
  }
  // The first block builds the kernels.
  double* i0[2] = {in[0].data(), in[1].data()};
  double* o0[2] = {out[0].data(), out[1].data()};
  plugin->ProcessDoubleBlock(i0, 2, o0, 2, kBlock);
  for (auto _ : state) {
    for (int t = 0; t < kFrames; t += kBlock) {
      double* i[2] = {in[0].data() + t, in[1].data() + t};
      double* o[2] = {out[0].data() + t, out[1].data() + t};
      plugin->ProcessDoubleBlock(i, 2, o, 2, kBlock);
    }
    benchmark::DoNotOptimize(out[0][0]);
  }
  bench::CountRealtime(state, kFrames, kRate);
}
BENCHMARK(BM_Orrisan)->ArgNames({"mode", "os"})->Args({0, 0})->Args({0, 1})->Args({0, 2})->Args({1, 0})->Args({2, 0})
    ->Args({3, 0})->Args({4, 0})->Args({5, 0})->Args({6, 0})->Unit(benchmark::kMillisecond);

// A band's gain edited every 5 ms in a FIR mode while the audio runs.
void BM_BandEditLockHold(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Orrisan>("qf-orrisan-lock-XXXXXX", kRate, kBlock);
  SetTwelvePeaks(*plugin, int(state.range(0)), int(state.range(1)));
  bench::TimeChangesWhileAudioRuns(state, *plugin, kBlock, 5,
                                   [&](int step) { Set(*plugin, BandParam(3, kFilterGain), step % 2 ? 3.0 : -3.0); });
}
BENCHMARK(BM_BandEditLockHold)->ArgNames({"mode", "os"})->Args({6, 0})->Args({6, 1})->Args({6, 2})->Args({3, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(40);

// "Main Meter Channel Mode" between its first two modes every 5 ms at 4x in "LinearPhase Max",
// the longest input meter delay.
void BM_MeterChannelChangeLockHold(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Orrisan>("qf-orrisan-lock-XXXXXX", kRate, kBlock);
  SetTwelvePeaks(*plugin, 6, 2);
  bench::TimeChangesWhileAudioRuns(state, *plugin, kBlock, 5,
                                   [&](int step) { Set(*plugin, kMainMeterChannelMode, step % 2); });
}
BENCHMARK(BM_MeterChannelChangeLockHold)->Unit(benchmark::kMillisecond)->Iterations(40);

// A session's state loaded after a restart and before the first block, two states in turns (the
// bands' gains differ, so each load has kernels to build): the host's call as the format wrappers
// make it (through 1: LoadWholeState, the kernels built after the lock), or with the caller holding
// the instance lock around the read (through 0). An audio thread that starts meanwhile takes and
// leaves the lock without pause until the call returns: the longest of its waits is the most a
// first block could wait (longest_lock_wait_ms); longest_call_ms is the call's.
void BM_StateLoadLockHold(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  auto plugin = bench::MakeProduct<Orrisan>("qf-orrisan-lock-XXXXXX", kRate, kBlock);
  if (plugin->editor) plugin->editor->StopIdleThread();
  IStateBuffer saved[2];
  for (int s = 0; s < 2; ++s) {
    SetTwelvePeaks(*plugin, int(state.range(0)), int(state.range(1)));
    Set(*plugin, BandParam(3, kFilterGain), s ? 3.0 : -3.0);
    plugin->SaveChunk(&saved[s]);
  }
  const bool throughTheWrappersCall = state.range(2) != 0;
  std::vector<double> in(kBlock, 0.1), out0(kBlock), out1(kBlock);
  double* ip[2] = {in.data(), in.data()};
  double* op[2] = {out0.data(), out1.data()};
  double longestWaitMs = 0, longestCallMs = 0;
  int step = 0;
  for (auto _ : state) {
    plugin->SetActive(false);
    plugin->SetActive(true);
    std::atomic<bool> loading{true};
    std::thread audio([&] {
      while (loading.load()) {
        const auto t0 = Clock::now();
        { IScopedLock lock(&plugin->instanceLock); }
        longestWaitMs = std::max(longestWaitMs, ms(Clock::now() - t0));
      }
    });
    const IStateBuffer& chunk = saved[step++ % 2];
    const auto t0 = Clock::now();
    if (throughTheWrappersCall) {
      plugin->LoadChunk(chunk);
    } else {
      IScopedLock lock(&plugin->instanceLock);
      plugin->ReadState(&chunk, 0);
    }
    longestCallMs = std::max(longestCallMs, ms(Clock::now() - t0));
    loading.store(false);
    audio.join();
    // The first block takes the kernels up.
    plugin->ProcessDoubleBlock(ip, 2, op, 2, kBlock);
  }
  state.counters["longest_lock_wait_ms"] = longestWaitMs;
  state.counters["longest_call_ms"] = longestCallMs;
}
BENCHMARK(BM_StateLoadLockHold)->ArgNames({"mode", "os", "through"})->Args({6, 2, 0})->Args({6, 2, 1})
    ->Args({6, 0, 0})->Args({6, 0, 1})->Args({3, 0, 0})->Args({3, 0, 1})->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  bench::RegisterLspEqualiser(kBands, kFrames, kRate, kBlock, false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
