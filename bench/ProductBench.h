#pragma once
// For the benchmarks that time a product's audio path: the plug-in made as a host makes it, with
// an application-data folder of the process's own (its constructor reads the default preset and
// the user presets from there), and stereo noise at half scale run through it block by block.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/core/ProductFactory.h"
#include "framework/core/testing/ProductPtr.h"
#include "framework/formats/FxWrapper.h"

namespace bench {

// The data folder the benchmark process made, removed as the process ends.
struct DataFolder {
  std::string path;  // with a trailing "/"; empty when none could be made
  ~DataFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

// folderPattern names the data folder, ending in "XXXXXX"; the first call makes it.
template <class Product>
ProductPtr<Product> MakeProduct(const char* folderPattern, double rate, int block) {
  static const DataFolder folder = [folderPattern] {
    std::string pattern = (std::filesystem::temp_directory_path() / folderPattern).string();
    return DataFolder{mkdtemp(pattern.data()) ? pattern + "/" : std::string()};
  }();
  setenv("XDG_DATA_HOME", folder.path.empty() ? "/tmp/" : folder.path.c_str(), 1);
  ProductPtr<Product> plugin(static_cast<Product*>(CreatePlugin(nullptr)));
  plugin->IFxWrapper::Setup(rate, block);
  return plugin;
}

// Each iteration runs the same blocks of noise on every channel (stereo unless given); the
// "realtime" counter is seconds of audio per second.
inline void TimeAudioPath(benchmark::State& state, IFxWrapper& plugin, double rate, int block, int blocks,
                          int channels = 2) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  const size_t n = static_cast<size_t>(channels);
  std::vector<std::vector<double>> in(n, std::vector<double>(size_t(block) * blocks));
  std::vector<std::vector<double>> out(n, std::vector<double>(block));
  for (auto& channel : in)
    for (double& v : channel) v = uniform(random);
  std::vector<double*> ip(n), op(n);
  for (int c = 0; c < channels; ++c) op[size_t(c)] = out[size_t(c)].data();
  for (auto _ : state) {
    for (int b = 0; b < blocks; ++b) {
      for (int c = 0; c < channels; ++c) ip[size_t(c)] = in[size_t(c)].data() + size_t(b) * block;
      plugin.ProcessDoubleBlock(ip.data(), channels, op.data(), channels, block);
    }
    benchmark::DoNotOptimize(out[0][0]);
  }
  const int64_t frames = int64_t(state.iterations()) * block * blocks;
  state.SetItemsProcessed(frames);
  state.counters["realtime"] = benchmark::Counter(double(frames) / rate, benchmark::Counter::kIsRate);
}

// A host's changes while audio runs. An audio thread runs blocks of frames (stereo, 0.1) with a
// pause of 200 us between them (what a host's period leaves); before each it takes and leaves the
// instance lock, as the process call's first step does, and times that wait
// (longest_lock_wait_ms). Each iteration the host's thread makes one change(step), timed
// (longest_call_ms), and then lets blocks run for pauseMs. The host's thread takes the lock for
// the change (the change re-enters it), so that how long the change holds it, the most an audio
// thread can wait for it, is timed apart from the wait for a block: longest_hold_ms and, in the
// thread's processor time that a loaded machine's preemptions leave out, longest_hold_cpu_ms and
// median_hold_cpu_ms. No background tick runs (as in a host without the editor open): whatever a
// change leaves for the tick to tidy is still untidy at the next change.
template <class Change>
void TimeChangesWhileAudioRuns(benchmark::State& state, IFxWrapper& plugin, int frames, int pauseMs, Change&& change) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::vector<std::vector<double>> in(2, std::vector<double>(size_t(frames), 0.1)), out(2, std::vector<double>(size_t(frames)));
  double* ip[2] = {in[0].data(), in[1].data()};
  double* op[2] = {out[0].data(), out[1].data()};
  std::atomic<bool> stop{false};
  double longestWaitMs = 0;
  std::thread audio([&] {
    while (!stop.load()) {
      const auto t0 = Clock::now();
      { IScopedLock lock(&plugin.instanceLock); }
      longestWaitMs = std::max(longestWaitMs, ms(Clock::now() - t0));
      plugin.ProcessDoubleBlock(ip, 2, op, 2, frames);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  auto cpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
  };
  double longestCallMs = 0, longestHoldMs = 0;
  std::vector<double> holdCpuMs;
  int step = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      IScopedLock lock(&plugin.instanceLock);
      const auto held = Clock::now();
      const double c0 = cpuMs();
      change(step++);
      holdCpuMs.push_back(cpuMs() - c0);
      longestHoldMs = std::max(longestHoldMs, ms(Clock::now() - held));
    }
    longestCallMs = std::max(longestCallMs, ms(Clock::now() - t0));
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
  stop.store(true);
  audio.join();
  state.counters["longest_lock_wait_ms"] = longestWaitMs;
  state.counters["longest_call_ms"] = longestCallMs;
  if (holdCpuMs.empty()) return;
  std::sort(holdCpuMs.begin(), holdCpuMs.end());
  state.counters["longest_hold_ms"] = longestHoldMs;
  state.counters["longest_hold_cpu_ms"] = holdCpuMs.back();
  state.counters["median_hold_cpu_ms"] = holdCpuMs[holdCpuMs.size() / 2];
}

// How long after a host's change the new set-up is heard while blocks run back to back (an
// export or a bounce a host does not declare offline, a host faster than real time): an audio
// thread runs blocks of frames (stereo, 0.1) with no pause between them; each iteration the host's
// thread makes change(step) under the instance lock, and the audio thread, after each block, asks
// inForce() under the lock until it holds. Counted: the wall time from the change to the end of
// the first block that ran with it in force (median_heard_ms, longest_heard_ms) and the blocks it
// took (longest_heard_blocks). The editor's background tick runs as in a host.
template <class Change, class InForce>
void TimeChangeUntilHeard(benchmark::State& state, IFxWrapper& plugin, int frames, Change&& change,
                          InForce&& inForce) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::vector<double>> in(2, std::vector<double>(size_t(frames), 0.1)), out(2, std::vector<double>(size_t(frames)));
  double* ip[2] = {in[0].data(), in[1].data()};
  double* op[2] = {out[0].data(), out[1].data()};
  std::atomic<bool> stop{false}, waiting{false};
  Clock::time_point changed;
  double heardMs = 0;
  long blocks = 0, heardBlocks = 0;
  std::thread audio([&] {
    while (!stop.load()) {
      plugin.ProcessDoubleBlock(ip, 2, op, 2, frames);
      IScopedLock lock(&plugin.instanceLock);
      if (!waiting.load()) continue;
      ++blocks;
      if (!inForce()) continue;
      heardMs = std::chrono::duration<double, std::milli>(Clock::now() - changed).count();
      heardBlocks = blocks;
      waiting.store(false);
    }
  });
  std::vector<double> heard;
  long longestBlocks = 0;
  int step = 0;
  for (auto _ : state) {
    {
      IScopedLock lock(&plugin.instanceLock);
      change(step++);
      changed = Clock::now();
      blocks = 0;
      waiting.store(true);
    }
    while (waiting.load()) std::this_thread::yield();
    IScopedLock lock(&plugin.instanceLock);
    heard.push_back(heardMs);
    longestBlocks = std::max(longestBlocks, heardBlocks);
  }
  stop.store(true);
  audio.join();
  if (heard.empty()) return;
  std::sort(heard.begin(), heard.end());
  state.counters["median_heard_ms"] = heard[heard.size() / 2];
  state.counters["longest_heard_ms"] = heard.back();
  state.counters["longest_heard_blocks"] = double(longestBlocks);
}

}  // namespace bench
