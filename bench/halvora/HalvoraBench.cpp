// Halvora's block processing at 48 kHz as a host drives it, with K weighting, G10 gating, true
// peak and the limiter on: stereo and 5.1 in blocks of 512. Real-time factor = items per second
// / 48000 (items are frames). And the export and the state save of a full 24-hour history
// (864000 entries), with the time the instance lock is held for them; and what a change of the
// engine's settings costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>
#include <atomic>
#include <algorithm>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "products/Halvora/Halvora.h"

namespace {
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 940;  // about ten seconds

void Set(Halvora& fx, int index, double plain) {
  fx.SetParameterFromHost(index, fx.ParameterAt(index)->PlainToNormalized(plain));
}

void BM_HalvoraBlock(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  auto fx = std::make_unique<Halvora>(nullptr, 4096);
  fx->RecordingWrapper::Setup(kRate, kBlock);
  Set(*fx, halvora::kWFilterMode, 1);
  Set(*fx, halvora::kGateMode, 2);
  Set(*fx, halvora::kTruePeakMode, 1);
  Set(*fx, halvora::kEnableLimiter, 1);
  Set(*fx, halvora::kWriteAutomationData, 1);
  Set(*fx, halvora::kChannelConfig, channels == 2 ? 0 : 7);
  Set(*fx, halvora::kChannelRouting, channels == 2 ? 1 : 15);
  std::vector<std::vector<double>> in(channels, std::vector<double>(kBlock * kBlocks)), out(channels, std::vector<double>(kBlock));
  uint32_t s = 1;
  for (int k = 0; k < channels; ++k)
    for (size_t i = 0; i < in[k].size(); ++i) {
      s = s * 1664525u + 1013904223u;
      in[k][i] = 0.5 * (0.6 + 0.4 * std::sin(double(i) * 1e-4)) * static_cast<int32_t>(s) / 2147483648.0;
    }
  std::vector<double*> ip(channels), op(channels);
  for (int k = 0; k < channels; ++k) op[k] = out[k].data();
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b) {
      for (int k = 0; k < channels; ++k) ip[k] = in[k].data() + b * kBlock;
      fx->ProcessDoubleBlock(ip.data(), channels, op.data(), channels, kBlock);
    }
    fx->LiveHistory().Clear();  // stays under its capacity over any run
  }
  benchmark::DoNotOptimize(out[0][0]);
  const int64_t frames = int64_t(state.iterations()) * kBlock * kBlocks;
  state.SetItemsProcessed(frames);
  state.counters["realtime"] = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}

// An instance whose live history holds a full day of entries.
std::unique_ptr<Halvora> DayOfEntries() {
  auto fx = std::make_unique<Halvora>(nullptr);
  fx->RecordingWrapper::Setup(kRate, kBlock);
  HistoryEntry e{};
  for (int i = 0; i < Halvora::kHistoryCapacity; ++i) {
    e.integrated = -23.0 + (i % 100) * 0.1;
    e.integers[0] = i / 36000, e.integers[1] = i / 600 % 60, e.integers[2] = i / 10 % 60, e.integers[3] = i % 10;
    fx->LiveHistory().AddCopy(e);
  }
  return fx;
}

// Runs work while another thread takes the instance lock in a loop, as the audio thread would;
// the longest it waited for the lock goes to the counter.
template <class Work> void WhileTheAudioRuns(benchmark::State& state, Halvora& fx, Work work) {
  double longestWaitMs = 0.0;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::thread audio([&] {
      while (!done.load()) {
        const auto t0 = std::chrono::steady_clock::now();
        { IScopedLock lock(&fx.instanceLock); }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        longestWaitMs = std::max(longestWaitMs, ms);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    work();
    done.store(true);
    audio.join();
  }
  state.counters["longest_lock_wait_ms"] = longestWaitMs;
}

// A full day of entries, then the CSV of all of it.
void BM_HalvoraDayExport(benchmark::State& state) {
  auto fx = DayOfEntries();
  char path[] = "/tmp/halvora-bench-XXXXXX";
  close(mkstemp(path));
  WhileTheAudioRuns(state, *fx, [&] { fx->ExportMeasurementCsv(path); });
  std::remove(path);
}

// A full day of entries saved in the host's state chunk (about 190 MB).
void BM_HalvoraDayStateSave(benchmark::State& state) {
  auto fx = DayOfEntries();
  WhileTheAudioRuns(state, *fx, [&] {
    IStateBuffer chunk;
    benchmark::DoNotOptimize(fx->WriteState(&chunk));
  });
}

// What one change of a setting that sets the loudness engine up costs the thread it arrives on
// (under the instance lock, so the audio thread's too): the setting toggles between two values,
// at the rate given in Hz.
void BM_HalvoraEngineSettingChange(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  auto fx = std::make_unique<Halvora>(nullptr, 4096);
  fx->RecordingWrapper::Setup(static_cast<double>(state.range(1)), kBlock);
  Set(*fx, halvora::kWFilterMode, 1);
  Set(*fx, halvora::kGateMode, 2);
  const double values[][2] = {{1, 2}, {3000, 3100}, {400, 500}};
  const int which = index == halvora::kWFilterMode ? 0 : index == halvora::kSLIntWindow ? 1 : 2;
  int n = 0;
  for (auto _ : state) Set(*fx, index, values[which][++n % 2]);
}
}  // namespace

BENCHMARK(BM_HalvoraEngineSettingChange)
    ->ArgNames({"parameter", "rate"})
    ->ArgsProduct({{halvora::kWFilterMode, halvora::kSLIntWindow, halvora::kMLIntWindow}, {48000, 192000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalvoraBlock)->ArgName("channels")->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalvoraDayExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HalvoraDayStateSave)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
