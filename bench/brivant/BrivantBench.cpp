// Brivant's whole audio path at 48 kHz stereo as a host drives it, in blocks of 512: at its
// defaults, and with all thirteen modules acting (both equalisers with every band and both cuts,
// both gates, compressors, de-essers and limiters, the noise stage and the saturation), at 1x,
// 2x and 4x. Noise at half scale keeps the dynamics working. Real-time factor = the "realtime"
// counter (seconds of audio per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/core/ProductFactory.h"
#include "products/Brivant/Brivant.h"

namespace {

using namespace brivant;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second

struct Destroy {
  void operator()(Brivant* plugin) const { DestroyPlugin(plugin); }
};

void Set(Brivant& plugin, int index, double plain) {
  plugin.SetParameterFromHost(index, plugin.ParameterAt(index)->PlainToNormalized(plain));
}

std::unique_ptr<Brivant, Destroy> MakeBrivant(int osMode, bool allModules) {
  // A folder of its own: the constructor reads the default preset and the user presets.
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-brivant-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()) ? pattern : "/tmp") + "/";
  }();
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  std::unique_ptr<Brivant, Destroy> plugin(static_cast<Brivant*>(CreatePlugin(nullptr)));
  plugin->IFxWrapper::Setup(kRate, kBlock);
  Set(*plugin, kOsMode, osMode);
  if (allModules) {
    for (int e = 0; e < 2; ++e) {
      const int o = e * kEqStride;
      Set(*plugin, kAllEQ0_offon + o, 1);
      Set(*plugin, kFilter0HP_offon + o, 1);
      Set(*plugin, kFilter0LP_offon + o, 1);
      for (const EqBandParams& band : kEqBandParams) {
        Set(*plugin, band.gain + o, e ? -3.0 : 4.0);
        Set(*plugin, band.offOn + o, 1);
      }
    }
    for (int on : {kComp0_offon, kComp1_offon, kGate0_offon, kGate1_offon, kDees0_offon, kDees1_offon, kLimit0_offon,
                   kLimit1_offon, kSat_offon, kAnalog_offon})
      Set(*plugin, on, 1);
    Set(*plugin, kComp0_thres, -20);
    Set(*plugin, kComp1_thres, -20);
    Set(*plugin, kSat_driveodd, 50);
    Set(*plugin, kLimit0_Ceiling, -6);
  }
  return plugin;
}

void BM_BrivantBlock(benchmark::State& state) {
  auto plugin = MakeBrivant(static_cast<int>(state.range(0)), state.range(1) != 0);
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

// (OS Mode, all thirteen modules acting)
BENCHMARK(BM_BrivantBlock)->ArgNames({"os", "modules"})->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
