// Morvane's whole audio path at 48 kHz stereo as a host drives it, in blocks of 512: default
// settings, and with all twelve bands active, without oversampling and at 2x and 4x. Noise over
// the threshold keeps the engine reducing. Real-time factor = the "realtime" counter (seconds of
// audio per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/core/ProductFactory.h"
#include "products/Morvane/Morvane.h"

namespace {

using namespace morvane;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second

struct Destroy {
  void operator()(Morvane* plugin) const { DestroyPlugin(plugin); }
};

void Set(Morvane& plugin, int index, double plain) {
  plugin.SetParameterFromHost(index, plugin.ParameterAt(index)->PlainToNormalized(plain));
}

std::unique_ptr<Morvane, Destroy> MakeMorvane(int osMode, bool allBands) {
  // A folder of its own: the constructor reads the default preset and the user presets.
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-morvane-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()) ? pattern : "/tmp") + "/";
  }();
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  std::unique_ptr<Morvane, Destroy> plugin(static_cast<Morvane*>(CreatePlugin(nullptr)));
  plugin->IFxWrapper::Setup(kRate, kBlock);
  Set(*plugin, kOsMode, osMode);
  if (allBands) {
    // Peaks, shelves, cuts and both families, spread over the range.
    const int types[kBands] = {1, 3, 0, 0, 10, 0, 7, 0, 14, 0, 4, 2};
    for (int b = 0; b < kBands; ++b) {
      Set(*plugin, BandParam(b, kFilterType), types[b]);
      Set(*plugin, BandParam(b, kFilterGain), b % 2 ? 6.0 : -4.0);
      Set(*plugin, BandParam(b, kFilterActive), 1);
    }
  }
  return plugin;
}

void BM_MorvaneBlock(benchmark::State& state) {
  auto plugin = MakeMorvane(static_cast<int>(state.range(0)), state.range(1) != 0);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  std::vector<std::vector<double>> in(2, std::vector<double>(size_t(kBlock) * kBlocks)), out(2, std::vector<double>(kBlock));
  for (auto& channel : in)
    for (double& v : channel) v = uniform(random);
  double* ip[2];
  double* op[2] = {out[0].data(), out[1].data()};
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b) {
      for (int c = 0; c < 2; ++c) ip[c] = in[size_t(c)].data() + size_t(b) * kBlock;
      plugin->ProcessDoubleBlock(ip, 2, op, 2, kBlock);
    }
    benchmark::DoNotOptimize(out[0][0]);
  }
  const int64_t frames = int64_t(state.iterations()) * kBlock * kBlocks;
  state.SetItemsProcessed(frames);
  state.counters["realtime"] = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}

}  // namespace

// (OS Mode, all twelve bands active)
BENCHMARK(BM_MorvaneBlock)->ArgNames({"os", "bands"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
