// Corvith's whole audio path at 48 kHz stereo in blocks of 512 (bench::MakeProduct and
// bench::TimeAudioPath: noise at half scale), at its defaults at 1x, 2x, 4x and 8x, and at the
// settings LSP's stereo compressor (Debian lsp-plugins-vst; QF_LSP_COMPRESSOR overrides its path)
// is timed with in the same run through our VST2 host side: peak detection, threshold -20 dB,
// ratio 4, attack 10 ms, release 100 ms, no look-ahead. Real-time factor = the "realtime"
// counter. Corvith / LSP speed = the ratio of the two counters (above 1: Corvith costs less).
//
// BM_Memory: what one instance holds, made and set up at 48 kHz x 1 and at 192 kHz x 8 (the
// allocator's bytes in use before and after; the delay lines hold 3 s at the engine rate).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProductBench.h"
#include "bench/Vst2FileTiming.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Corvith/Corvith.h"

namespace {

using namespace corvith;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/compressor-stereo.so";

enum Setting { kDefaults1x, kDefaults2x, kDefaults4x, kDefaults8x, kLikeThePeer };

ProductPtr<Corvith> MakeCorvith(double rate, int osMode) {
  auto plugin = bench::MakeProduct<Corvith>("qf-corvith-bench-XXXXXX", rate, kBlock);
  Set(*plugin, kos_mode, osMode);
  plugin->IFxWrapper::Setup(rate, kBlock);  // the stage for the factor, as a host's set-up makes it
  return plugin;
}

void BM_Corvith(benchmark::State& state) {
  const int setting = int(state.range(0));
  auto plugin = MakeCorvith(kRate, setting == kLikeThePeer ? 0 : setting);
  if (setting == kLikeThePeer) {
    Set(*plugin, kLDet_mode, 0);
    Set(*plugin, kThreshold_db, -20);
    Set(*plugin, kRatio, 4);
    Set(*plugin, kAttack_ms, 10);
    Set(*plugin, kRelease_ms, 100);
  }
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
}

void BM_LspStereoCompressor(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  bench::TimeVst2File(state, path, kRate, kBlock, in, {},
                      {{"scm", "Peak"}, {"al", "-20"}, {"cr", "4"}, {"at", "10"}, {"rt", "100"}});
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
}

size_t BytesInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void BM_Memory(benchmark::State& state) {
  const double rate = state.range(0) == 0 ? 48000.0 : 192000.0;
  const int osMode = state.range(0) == 0 ? 0 : 3;
  double mib = 0;
  for (auto _ : state) {
    const size_t before = BytesInUse();
    auto plugin = MakeCorvith(rate, osMode);
    // A stage the background tick built for the factor while the set-up built its own is freed
    // by the tick's next round: what stays is the instance's.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    mib = double(BytesInUse() - before) / (1 << 20);
    benchmark::DoNotOptimize(plugin.get());
  }
  state.counters["MiB"] = mib;
  state.SetLabel(state.range(0) == 0 ? "48 kHz x 1" : "192 kHz x 8");
}

}  // namespace

BENCHMARK(BM_Corvith)->ArgName("setting")->DenseRange(kDefaults1x, kLikeThePeer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunBesidePeerFile(argc, argv, "QF_LSP_COMPRESSOR", kLspDefault, "BM_LspStereoCompressor",
                                  BM_LspStereoCompressor);
}
