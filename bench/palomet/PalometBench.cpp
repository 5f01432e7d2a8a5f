// Palomet's whole audio path at 48 kHz stereo in blocks of 512 (bench::MakeProduct and
// bench::TimeAudioPath: noise at half scale), with the pre-filter on, without and with a 10 ms
// pre-delay; beside it LSP's stereo dynamic processor (Debian lsp-plugins-vst; QF_LSP_DYNA
// overrides its path) with RMS detection through our VST2 host side. Real-time factor = the
// "realtime" counter; Palomet / LSP speed = the ratio of the two (above 1: Palomet costs less).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ProductBench.h"
#include "bench/Vst2FileTiming.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Palomet/Palomet.h"

namespace {

using namespace palomet;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/dyna-processor-stereo.so";

void BM_Palomet(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Palomet>("qf-palomet-bench-XXXXXX", kRate, kBlock);
  Set(*plugin, kFilterMode, 1);
  Set(*plugin, kPreDelay, double(state.range(0)));
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
}

void BM_LspDynaProcessor(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  bench::TimeVst2File(state, path, kRate, kBlock, in, {}, {{"scm", "RMS"}});
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
}

}  // namespace

BENCHMARK(BM_Palomet)->ArgName("pre_delay_ms")->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunBesidePeerFile(argc, argv, "QF_LSP_DYNA", kLspDefault, "BM_LspDynaProcessor", BM_LspDynaProcessor);
}
