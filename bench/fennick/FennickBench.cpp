// Fennick's background work: the channel menu's marks read from all 257 slots of the link-channel
// table, which every instance's background tick does every 10 ms (goal: 10 us or less), with
// eight instances registered on the table and two of them changing channels on another thread
// meanwhile.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "bench/ProductBench.h"
#include "products/Fennick/Fennick.h"

namespace {

void BM_FennickUpdateChannelMenuFlags(benchmark::State& state) {
  std::vector<ProductPtr<Fennick>> instances;
  for (int i = 0; i < 8; ++i) instances.push_back(bench::MakeProduct<Fennick>("qf-fennick-bench-XXXXXX", 48000, 512));
  std::atomic<bool> running{state.range(0) != 0};
  std::thread changes([&] {
    for (int n = 0; running; ++n)
      instances[n & 1]->SetParameterFromHost(fennick::kLinkChannel, (n % 200) / 256.0);
  });
  for (auto _ : state) {
    instances[7]->UpdateChannelMenuFlags();
    benchmark::ClobberMemory();
  }
  running = false;
  changes.join();
}

}  // namespace

BENCHMARK(BM_FennickUpdateChannelMenuFlags)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
