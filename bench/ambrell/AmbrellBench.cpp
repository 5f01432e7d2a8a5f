// Ambrell's whole audio path at 48 kHz stereo in blocks of 512 (bench::MakeProduct and
// bench::TimeAudioPath: noise at half scale), at its defaults and with the Vocal pre-filter, Filter
// Focus and the pre-delay on; beside it LSP's stereo dynamic processor (Debian lsp-plugins-vst;
// QF_LSP_DYNA overrides its path) through our VST2 host side, set up as a leveller of the same
// kind: RMS detection, attack 100 ms, release 2000 ms, a curve that brings -24 dB up to -18 and
// -12 dB down to it (within +-6 dB, flat between). Real-time factor = the "realtime" counter;
// Ambrell / LSP speed = the ratio of the two (above 1: Ambrell costs less).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ProductBench.h"
#include "bench/Vst2FileTiming.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Ambrell/Ambrell.h"

namespace {

using namespace ambrell;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/dyna-processor-stereo.so";

void BM_Ambrell(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Ambrell>("qf-ambrell-bench-XXXXXX", kRate, kBlock);
  if (state.range(0)) {
    Set(*plugin, kPreFilter, kPreFilterVocal);
    Set(*plugin, kFilterFocus, 1);
    Set(*plugin, kPreDelay, 1);
  }
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
}

void BM_LspDynaProcessor(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  bench::TimeVst2File(state, path, kRate, kBlock, in, {},
                      {{"scm", "RMS"},
                       {"atd", "100"},
                       {"rtd", "2000"},
                       {"tl0", "-24"},
                       {"gl0", "-18"},
                       {"pe1", "on"},
                       {"tl1", "-12"},
                       {"gl1", "-18"}});
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
}

}  // namespace

BENCHMARK(BM_Ambrell)->ArgName("vocal_focus_predelay")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunBesidePeerFile(argc, argv, "QF_LSP_DYNA", kLspDefault, "BM_LspDynaProcessor", BM_LspDynaProcessor);
}
