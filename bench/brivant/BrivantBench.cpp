// Brivant's whole audio path at 48 kHz stereo as a host drives it, in blocks of 512: at its
// defaults, and with all thirteen modules acting (both equalisers with every band and both cuts,
// both gates, compressors, de-essers and limiters, the noise stage and the saturation), at 1x,
// 2x and 4x. Noise at half scale keeps the dynamics working. Real-time factor = the "realtime"
// counter (seconds of audio per second).
#include <benchmark/benchmark.h>

#include "bench/ProductBench.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Brivant/Brivant.h"

namespace {

using namespace brivant;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second

using product_signals::Set;

ProductPtr<Brivant> MakeBrivant(int osMode, bool allModules) {
  auto plugin = bench::MakeProduct<Brivant>("qf-brivant-bench-XXXXXX", kRate, kBlock);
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
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
}

}  // namespace

// (OS Mode, all thirteen modules acting)
BENCHMARK(BM_BrivantBlock)->ArgNames({"os", "modules"})->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
