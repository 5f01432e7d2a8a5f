// Pellinor's state chunk with a reference: a save and a restore as a host asks for them, and the
// longest a thread that takes the instance lock in a loop, as the audio thread does, waits for it
// meanwhile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/core/ProductFactory.h"
#include "products/Pellinor/Pellinor.h"

namespace {

struct Destroy {
  void operator()(Pellinor* plugin) const { DestroyPlugin(plugin); }
};

std::unique_ptr<Pellinor, Destroy> MakeWithReference() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-pellinor-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()) ? pattern : "/tmp") + "/";
  }();
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  std::unique_ptr<Pellinor, Destroy> plugin(static_cast<Pellinor*>(CreatePlugin(nullptr)));
  plugin->RecordingWrapper::Setup(48000.0, 512);
  const int n = plugin->reference.bandCount;
  std::vector<double> points(2 * size_t(n));
  for (int i = 0; i < n; ++i) {
    points[i] = 10.0 * std::pow(2.0, i / 12.0);
    points[n + i] = 1.0 / (1.0 + i);
  }
  plugin->CommitReference(points.data(), points.data() + n);
  for (int b = 0; b < pellinor::kBands; ++b)
    plugin->SetParameterFromHost(pellinor::BandParam(b, pellinor::kFilterActive), 1.0);
  return plugin;
}

// Runs work while another thread takes the instance lock in a loop; its waits for the lock go to
// the counters: the 99th percentile and the longest (on a busy machine a save or restore that is
// descheduled while it holds the lock makes the longest one long).
template <class Work> void WhileTheAudioRuns(benchmark::State& state, Pellinor& fx, Work work) {
  std::atomic<bool> done{false};
  std::vector<double> waitsMs;
  waitsMs.reserve(1 << 20);
  std::thread audio([&] {
    while (!done.load()) {
      const auto t0 = std::chrono::steady_clock::now();
      { IScopedLock lock(&fx.instanceLock); }
      waitsMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  for (auto _ : state) {
    work();
    // A host's saves come apart: the gap lets the waiting thread in, as it would be.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    state.ResumeTiming();
  }
  done.store(true);
  audio.join();
  std::sort(waitsMs.begin(), waitsMs.end());
  state.counters["lock_wait_p99_ms"] = waitsMs.empty() ? 0.0 : waitsMs[waitsMs.size() * 99 / 100];
  state.counters["longest_lock_wait_ms"] = waitsMs.empty() ? 0.0 : waitsMs.back();
}

void BM_PellinorStateSave(benchmark::State& state) {
  auto plugin = MakeWithReference();
  WhileTheAudioRuns(state, *plugin, [&] {
    IStateBuffer chunk;
    benchmark::DoNotOptimize(plugin->WriteState(&chunk));
  });
}

void BM_PellinorStateRestore(benchmark::State& state) {
  auto plugin = MakeWithReference();
  IStateBuffer chunk;
  plugin->WriteState(&chunk);
  WhileTheAudioRuns(state, *plugin, [&] { benchmark::DoNotOptimize(plugin->LoadChunk(chunk)); });
}

}  // namespace

BENCHMARK(BM_PellinorStateSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PellinorStateRestore)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
