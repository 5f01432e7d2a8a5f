// Pellinor's audio path through the recording wrapper: 48 kHz stereo noise in blocks of 512,
// twelve active "A - Peak" bands, in every filter mode at 1x, 2x and 4x (real-time factor = the
// "realtime" counter); the kernel build of a band edit in each FIR mode, which the background
// tick runs; the audio thread's longest block while a band is edited before every block; and its
// longest wait for the instance lock and longest block, blocks back to back, while a host thread
// changes the filter mode, the oversampling factor or the sample rate every 10 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/core/ProductFactory.h"
#include "products/Pellinor/Pellinor.h"

namespace {

using namespace pellinor;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;

struct Instance {
  Pellinor* plugin = static_cast<Pellinor*>(CreatePlugin(nullptr));
  ~Instance() { DestroyPlugin(plugin); }
  void Set(int index, double plain) {
    plugin->SetParameterFromHost(index, plugin->ParameterAt(index)->PlainToNormalized(plain));
  }
};

void SetUp(Instance& instance, int filterMode, int osMode) {
  instance.plugin->IFxWrapper::Setup(kRate, kBlock);
  instance.Set(kOsMode, osMode);
  instance.Set(kFilterMode, filterMode);
  for (int b = 0; b < kBands; ++b) {
    instance.Set(BandParam(b, kFilterGain), b % 2 ? 6.0 : -6.0);
    instance.Set(BandParam(b, kFilterActive), 1);
  }
  // The bands at their values, not gliding there.
  instance.plugin->SetUpForSampleRate();
}

void BM_Process(benchmark::State& state) {
  Instance instance;
  SetUp(instance, int(state.range(0)), int(state.range(1)));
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
  for (auto _ : state) {
    for (int t = 0; t < kFrames; t += kBlock) {
      double* i[2] = {in[0].data() + t, in[1].data() + t};
      double* o[2] = {out[0].data() + t, out[1].data() + t};
      instance.plugin->ProcessDoubleBlock(i, 2, o, 2, kBlock);
    }
    benchmark::DoNotOptimize(out[0][0]);
  }
  state.counters["realtime"] = benchmark::Counter(double(kFrames) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

// The background tick's build of a band edit's kernels (the audio thread only swaps them in).
void BM_BandEditKernelBuild(benchmark::State& state) {
  Instance instance;
  SetUp(instance, int(state.range(0)), int(state.range(1)));
  double gain = 0;
  for (auto _ : state) {
    gain = gain > 5 ? -5 : gain + 1;
    instance.Set(BandParam(3, kFilterGain), gain);
    // The editor's own tick may be the one that builds them (and takes them up).
    for (;;) {
      instance.plugin->BuildRequestedFirKernels();
      IScopedLock lock(&instance.plugin->instanceLock);
      if (!instance.plugin->firHandover.Pending()) break;
      if (instance.plugin->firHandover.ReadyForNewest()) {
        instance.plugin->TakeFirKernels();
        break;
      }
    }
  }
}

// The audio thread's longest block while a band's gain changes before every block and the
// background tick builds the kernels every 10 ms, as the framework runs it ("longest_ms", against
// the block's 10.7 ms of audio).
void BM_LongestBlockDuringEdits(benchmark::State& state) {
  Instance instance;
  SetUp(instance, int(state.range(0)), int(state.range(1)));
  std::atomic<bool> running{true};
  std::thread tick([&] {
    while (running.load()) {
      instance.plugin->HelperThreadTick();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  std::vector<double> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].assign(kBlock, 0.25);
    out[c].resize(kBlock);
  }
  double longest = 0, gain = 0;
  for (auto _ : state) {
    for (int t = 0; t < kFrames; t += kBlock) {
      gain = gain > 5 ? -5 : gain + 1;
      instance.Set(BandParam(3, kFilterGain), gain);
      double* i[2] = {in[0].data(), in[1].data()};
      double* o[2] = {out[0].data(), out[1].data()};
      const auto start = std::chrono::steady_clock::now();
      instance.plugin->ProcessDoubleBlock(i, 2, o, 2, kBlock);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  running = false;
  tick.join();
  state.counters["longest_ms"] = longest;
}

// Kind 0: "Filter Mode" through the six FIR modes at 1x; 1: "OS Mode" through 1x, 2x and 4x in
// "LinearPhase High"; 2: the sample rate through 44.1, 48 and 96 kHz in "LinearPhase High" (as
// a host's set-up call, which the formats make only while processing is off); 3: "HiRes
// Analyzer" off and on, with the editor's tick that follows; 4: "Main Meter Mode" through its five modes. "wait_ms" is the audio
// thread's longest wait for the instance lock at a block's start, "longest_ms" its longest
// block, "held_ms" the longest time a change call held the lock, over 30 changes.
void BM_AudioThreadDuringSetUpChanges(benchmark::State& state) {
  const int kind = int(state.range(0));
  Instance instance;
  SetUp(instance, 5, 0);
  std::vector<double> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].assign(kBlock, 0.25);
    out[c].resize(kBlock);
  }
  double wait = 0, longest = 0, held = 0;
  std::atomic<int> changes{0};
  for (auto _ : state) {
    std::atomic<bool> running{true};
    std::thread host([&] {
      static constexpr double kRates[] = {44100.0, 48000.0, 96000.0};
      for (int step = 1; running.load(); ++step) {
        {
          // Entered first, so that the time counted is the call's hold of the lock.
          IScopedLock hold(&instance.plugin->instanceLock);
          const auto start = std::chrono::steady_clock::now();
          if (kind == 0) instance.Set(kFilterMode, 1 + step % 6);
          if (kind == 1) instance.Set(kOsMode, step % 3);
          if (kind == 2) instance.plugin->IFxWrapper::Setup(kRates[step % 3], kBlock);
          if (kind == 3) instance.Set(kHiResAnalyzer, step % 2);
          if (kind == 4) instance.Set(kMainMeterMode, step % 5);
          const auto end = std::chrono::steady_clock::now();
          held = std::max(held, std::chrono::duration<double, std::milli>(end - start).count());
        }
        // What the editor's refresh tick does next: the analysers' new shape, built away from
        // the lock.
        if (kind == 3) instance.plugin->ReshapeAnalysers();
        ++changes;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    while (changes.load() < 30) {
      double* i[2] = {in[0].data(), in[1].data()};
      double* o[2] = {out[0].data(), out[1].data()};
      const auto start = std::chrono::steady_clock::now();
      IScopedLock lock(&instance.plugin->instanceLock);
      const auto entered = std::chrono::steady_clock::now();
      instance.plugin->ProcessDoubleBlock(i, 2, o, 2, kBlock);
      const auto end = std::chrono::steady_clock::now();
      wait = std::max(wait, std::chrono::duration<double, std::milli>(entered - start).count());
      longest = std::max(longest, std::chrono::duration<double, std::milli>(end - entered).count());
    }
    running = false;
    host.join();
  }
  state.counters["wait_ms"] = wait;
  state.counters["longest_ms"] = longest;
  state.counters["changes"] = changes.load();
  state.counters["held_ms"] = held;
}

void Modes(benchmark::internal::Benchmark* b) {
  for (int os = 0; os <= 2; ++os)
    for (int mode = 0; mode <= 6; ++mode) b->Args({mode, os});
}

void FirModes(benchmark::internal::Benchmark* b) {
  for (int os = 0; os <= 2; ++os)
    for (int mode = 1; mode <= 6; ++mode) b->Args({mode, os});
}

}  // namespace

BENCHMARK(BM_Process)->Apply(Modes)->ArgNames({"mode", "os"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandEditKernelBuild)->Apply(FirModes)->ArgNames({"mode", "os"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestBlockDuringEdits)->Apply(FirModes)->ArgNames({"mode", "os"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AudioThreadDuringSetUpChanges)->DenseRange(0, 4)->ArgName("kind")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
