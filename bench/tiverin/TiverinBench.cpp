// Tiverin's audio path at 48 kHz stereo as a host drives it, in blocks of 512: every band passing
// (the input itself, both banks running), one band soloed at 24 and 48 dB per octave, and
// MultiChannel with the five bands routed to the first pair. Real-time factor = the "realtime"
// counter (seconds of audio per second). And how long a host's change of a crossover or of the
// slope (both banks designed anew) holds the instance lock while audio runs at 192 kHz.
#include <benchmark/benchmark.h>

#include "bench/ProductBench.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Tiverin/Tiverin.h"

namespace {

using namespace tiverin;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second

enum Setting { kEveryBand, kSoloed24, kSoloed48, kRouted48 };

void BM_TiverinBlock(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Tiverin>("qf-tiverin-bench-XXXXXX", kRate, kBlock);
  const int setting = int(state.range(0));
  Set(*plugin, kFilterSlope, setting == kSoloed24 ? 0 : 1);
  if (setting == kSoloed24 || setting == kSoloed48) Set(*plugin, kMFSolo, 1);
  if (setting == kRouted48) Set(*plugin, kProcessingMode, kMultiChannel);
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
}

// Every change designs both banks: a crossover moving through its range, the slope now and then.
void BM_TiverinDesignWhileAudioRuns(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Tiverin>("qf-tiverin-bench-XXXXXX", 192000, kBlock);
  bench::TimeChangesWhileAudioRuns(state, *plugin, kBlock, 2, [&](int step) {
    if (step % 10 == 9) plugin->SetParameterFromHost(kFilterSlope, (step / 10) % 2);
    else plugin->SetParameterFromHost(kXOver2Freq, (step % 100) / 100.0);
  });
}

}  // namespace

BENCHMARK(BM_TiverinDesignWhileAudioRuns)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiverinBlock)->ArgName("setting")->DenseRange(kEveryBand, kRouted48)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
