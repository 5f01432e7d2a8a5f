// Kestrow's whole audio path at 48 kHz stereo in blocks of 512 (bench::MakeProduct and
// bench::TimeAudioPath: noise at half scale, threshold -6 dB so that it limits): sample peaks at
// 1x and true peaks at 8x, each with the integrated loudness measured ("EBU IL"). In the same run
// LSP's stereo limiter (Debian lsp-plugins-vst; QF_LSP_LIMITER overrides its path) through our
// VST2 host side at the matching oversampling (none, full 8x) and look-ahead (502 samples, 10.5
// ms), threshold -6 dB, its automatic level regulation off. Real-time factor = the "realtime"
// counter; Kestrow / LSP speed = the ratio of the counters of Kestrow's VST2 file (BM_KestrowFile,
// the same host side and 32-bit blocks as the peer's) and LSP's (above 1: Kestrow costs less).
//
// BM_Memory: what one instance holds (every factor's stage is built at set-up), made and set up at
// 48 kHz and at 192 kHz (the allocator's bytes in use before and after).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "bench/ProductBench.h"
#include "bench/Vst2FileTiming.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Kestrow/Kestrow.h"

namespace {

using namespace kestrow;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/limiter-stereo.so";

void BM_Kestrow(benchmark::State& state) {
  const bool eightTimes = state.range(0) == 1;
  auto plugin = bench::MakeProduct<Kestrow>("qf-kestrow-bench-XXXXXX", kRate, kBlock);
  Set(*plugin, kOsMode, eightTimes ? 3 : 0);
  Set(*plugin, kTruePeak, eightTimes ? 1 : 0);
  Set(*plugin, kThreshold, -6);
  Set(*plugin, kLoudnessMode, kLoudnessEbuIntegrated);
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
  state.SetLabel(eightTimes ? "true peak, 8x, EBU IL" : "peak, 1x, EBU IL");
}

// Kestrow's VST2 file at the same settings through the same host side as the peer's.
void BM_KestrowFile(benchmark::State& state) {
#if defined(QF_KESTROW_VST2)
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  const bool eightTimes = state.range(0) == 1;
  bench::TimeVst2File(state, QF_KESTROW_VST2, kRate, kBlock, in, {},
                      {{"OS Mode", eightTimes ? "8x" : "off"}, {"TruePeak Limiting", eightTimes ? "TruePeak" : "Peak"},
                       {"Threshold", "-6"}, {"Loudness Mode", "EBU IL"}});
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
  state.SetLabel(eightTimes ? "true peak, 8x, EBU IL" : "peak, 1x, EBU IL");
#else
  state.SkipWithError("no VST2 file in this build");
#endif
}

void BM_LspStereoLimiter(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  const bool eightTimes = state.range(0) == 1;
  bench::TimeVst2File(state, path, kRate, kBlock, in, {},
                      {{"th", "-6"}, {"lk", "10.5"}, {"alr", "off"}, {"ovs", eightTimes ? "Full x8" : "None"}});
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
  state.SetLabel(eightTimes ? "full 8x" : "no oversampling");
}

size_t BytesInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void BM_Memory(benchmark::State& state) {
  const double rate = state.range(0) == 0 ? 48000.0 : 192000.0;
  double mib = 0;
  for (auto _ : state) {
    const size_t before = BytesInUse();
    auto plugin = bench::MakeProduct<Kestrow>("qf-kestrow-bench-XXXXXX", rate, kBlock);
    mib = double(BytesInUse() - before) / (1 << 20);
    benchmark::DoNotOptimize(plugin.get());
  }
  state.counters["MiB"] = mib;
  state.SetLabel(state.range(0) == 0 ? "48 kHz" : "192 kHz");
}

}  // namespace

BENCHMARK(BM_Kestrow)->ArgName("os8")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KestrowFile)->ArgName("os8")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunBesidePeerFile(argc, argv, "QF_LSP_LIMITER", kLspDefault, "BM_LspStereoLimiter",
                                  BM_LspStereoLimiter, 2);
}
