// How long Morvane's audio thread waits for the instance lock while the host changes a setting
// that rebuilds the engine: "OS Mode" between off and 4x, and "Vrd Quality Mode" through its five
// modes, at 192 kHz, with blocks of 512 frames (bench::TimeChangesWhileAudioRuns).
// How long after such a change the new engine is heard with blocks back to back.
// Then every parameter in turn set from 0 to 1 and back to 0 between blocks run back to back, on
// one thread: each call holds the instance lock for as long as it takes. The label names the
// slowest parameter and every one whose calls take over 1 ms in every pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ProductBench.h"
#include "products/Morvane/Morvane.h"

namespace {

using namespace morvane;
using Clock = std::chrono::steady_clock;

constexpr double kRate = 192000.0;
constexpr int kFrames = 512;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_LockWaitDuringAChange(benchmark::State& state) {
  const int parameter = state.range(0) == 0 ? kOsMode : kVrdQuality;
  auto plugin = bench::MakeProduct<Morvane>("qf-morvane-lock-XXXXXX", kRate, kFrames);
  auto set = [&](int index, double plain) {
    plugin->SetParameterFromHost(index, plugin->ParameterAt(index)->PlainToNormalized(plain));
  };
  // Long enough a pause for the background tick to build and swap in the engine asked for.
  bench::TimeChangesWhileAudioRuns(state, *plugin, kFrames, 30, [&](int step) {
    set(parameter, parameter == kOsMode ? (step % 2 == 0 ? 2 : 0) : (step + 2) % 5);
  });
  state.SetLabel(parameter == kOsMode ? "OS Mode off <-> 4x" : "Vrd Quality Mode Eco .. Ultra 2");
}

void BM_EveryParameterBackToBack(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Morvane>("qf-morvane-lock-XXXXXX", kRate, kFrames);
  std::vector<std::vector<double>> in(2, std::vector<double>(kFrames, 0.1)), out(2, std::vector<double>(kFrames));
  double* ip[2] = {in[0].data(), in[1].data()};
  double* op[2] = {out[0].data(), out[1].data()};
  // Per parameter its longest call of a pass, and of those the shortest: a pass the loaded
  // machine preempted shows in one pass, a slow call in all of them.
  std::vector<double> longest(Morvane::kNumParameters, 1e9);
  for (auto _ : state) {
    for (int index = 0; index < Morvane::kNumParameters; ++index) {
      double pass = 0;
      for (double normalised : {0.0, 1.0, 0.0}) {
        plugin->ProcessDoubleBlock(ip, 2, op, 2, kFrames);
        const auto t0 = Clock::now();
        plugin->SetParameterFromHost(index, normalised);
        pass = std::max(pass, Ms(Clock::now() - t0));
      }
      longest[size_t(index)] = std::min(longest[size_t(index)], pass);
    }
  }
  const auto slowest = std::max_element(longest.begin(), longest.end());
  std::string label = "slowest \"" + std::string(plugin->ParameterAt(int(slowest - longest.begin()))->Name()) + "\"";
  std::string over;
  for (int index = 0; index < Morvane::kNumParameters; ++index) {
    if (longest[size_t(index)] <= 1.0) continue;
    char entry[96];
    std::snprintf(entry, sizeof entry, " \"%s\" %.2f ms", plugin->ParameterAt(index)->Name(), longest[size_t(index)]);
    over += entry;
  }
  state.counters["longest_call_ms"] = *slowest;
  state.SetLabel(label + (over.empty() ? "; none over 1 ms" : "; over 1 ms:" + over));
}

// How long after an "OS Mode" or "Vrd Quality Mode" change the new engine is heard while blocks
// run back to back at 96 kHz (bench::TimeChangeUntilHeard).
void BM_EngineHeardWithBlocksBackToBack(benchmark::State& state) {
  const int parameter = state.range(0) == 0 ? kOsMode : kVrdQuality;
  constexpr double kBackToBackRate = 96000.0;
  auto plugin = bench::MakeProduct<Morvane>("qf-morvane-lock-XXXXXX", kBackToBackRate, kFrames);
  bench::TimeChangeUntilHeard(
      state, *plugin, kFrames,
      [&](int step) {
        const double plain = parameter == kOsMode ? (step % 2 == 0 ? 2 : 0) : (step + 2) % 5;
        plugin->SetParameterFromHost(parameter, plugin->ParameterAt(parameter)->PlainToNormalized(plain));
      },
      [&] { return !plugin->engineHandover.Pending(); });
  state.SetLabel(parameter == kOsMode ? "OS Mode off <-> 4x" : "Vrd Quality Mode Eco .. Ultra 2");
}

BENCHMARK(BM_EngineHeardWithBlocksBackToBack)->ArgName("quality")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(30);

BENCHMARK(BM_EveryParameterBackToBack)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK(BM_LockWaitDuringAChange)->ArgName("quality")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
