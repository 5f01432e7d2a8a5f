// Costs the audio path and the state writers rely on: a block through the channel layer, and
// appending to a state stream.
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/core/IStateBuffer.h"
#include "framework/core/testing/RecordingWrapper.h"

namespace {

void BlockThroughChannels(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const bool bypassed = state.range(1) != 0;
  RecordingWrapper fx(0, "2-2 3-2", 64);
  fx.Setup(48000, frames);
  fx.bypassed = bypassed;
  // Three inputs and two outputs match the "3-2" layout given above. The buffers are filled before
  // the timed loop, so their allocation is not counted.
  std::vector<std::vector<float>> in(3, std::vector<float>(frames, 0.25f)), out(2, std::vector<float>(frames));
  float* inputs[] = {in[0].data(), in[1].data(), in[2].data()};
  float* outputs[] = {out[0].data(), out[1].data()};
  for (auto _ : state) {
    fx.ProcessFloatBlock(inputs, 3, outputs, 2, frames);
    benchmark::DoNotOptimize(out[0][frames - 1]);
  }
  // Items are frames, not samples: a block of 512 counts 512 whatever the number of channels.
  state.SetItemsProcessed(state.iterations() * frames);
}
// Each pair is block length, then bypass (0 or 1); the two runs at 512 differ only in bypass.
BENCHMARK(BlockThroughChannels)->Args({64, 0})->Args({512, 0})->Args({512, 1});

void AppendDoubles(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A new buffer each round keeps the stream at count values; its construction and destruction
    // are timed too.
    IStateBuffer buffer;
    for (int i = 0; i < count; ++i) buffer.AppendDouble(i);
    benchmark::DoNotOptimize(buffer.Data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AppendDoubles)->Arg(129)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
