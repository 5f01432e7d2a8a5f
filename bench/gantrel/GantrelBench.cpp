// Gantrel's whole audio path at 48 kHz stereo in blocks of 512 (bench::MakeProduct and
// bench::TimeAudioPath: noise at half scale), measuring "EBU IL", with the limiter on at a
// ceiling of -6 dBTP so that it limits, and with it off. In the same run LSP's stereo limiter
// (Debian lsp-plugins-vst; QF_LSP_LIMITER overrides its path) through our VST2 host side at 4x
// oversampling with a look-ahead of 128 samples (2.67 ms), threshold -6 dB, its automatic level
// regulation off. Real-time factor = the "realtime" counter; Gantrel / LSP speed = the ratio of
// the counters of Gantrel's VST2 file (BM_GantrelFile, the same host side and 32-bit blocks as the
// peer's) and LSP's (above 1: Gantrel costs less).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ProductBench.h"
#include "bench/Vst2FileTiming.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Gantrel/Gantrel.h"

namespace {

using namespace gantrel;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/limiter-stereo.so";

void BM_Gantrel(benchmark::State& state) {
  const bool limiting = state.range(0) == 1;
  auto plugin = bench::MakeProduct<Gantrel>("qf-gantrel-bench-XXXXXX", kRate, kBlock);
  Set(*plugin, kMeasureMode, kEbuIl);
  Set(*plugin, kCeiling, -6);
  Set(*plugin, kLimiter, limiting ? 1 : 0);
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
  state.SetLabel(limiting ? "limiter at -6 dBTP, EBU IL" : "limiter off, EBU IL");
}

// Gantrel's VST2 file at the same settings through the same host side as the peer's.
void BM_GantrelFile(benchmark::State& state) {
#if defined(QF_GANTREL_VST2)
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  bench::TimeVst2File(state, QF_GANTREL_VST2, kRate, kBlock, in, {},
                      {{"Measurement Mode", "EBU IL"}, {"TP Ceiling", "-6"}, {"Limiter off/on", "on"}});
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
  state.SetLabel("limiter at -6 dBTP, EBU IL");
#else
  state.SkipWithError("no VST2 file in this build");
#endif
}

void BM_LspStereoLimiter(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  bench::TimeVst2File(state, path, kRate, kBlock, in, {},
                      {{"th", "-6"}, {"lk", "2.67"}, {"alr", "off"}, {"ovs", "Full x4"}});
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
  state.SetLabel("full 4x, look-ahead 128 samples");
}

}  // namespace

BENCHMARK(BM_Gantrel)->ArgName("limiter")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GantrelFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunBesidePeerFile(argc, argv, "QF_LSP_LIMITER", kLspDefault, "BM_LspStereoLimiter",
                                  BM_LspStereoLimiter, 1);
}
