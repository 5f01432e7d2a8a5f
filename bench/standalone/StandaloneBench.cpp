// What the audio callback costs per device buffer (the sub-block cutting, the instance lock per
// sub-block, the scratch areas zeroed and the fade gain) beside the product's own sub-block
// processing called directly on the same buffers, for device buffers and signal vector sizes of
// the Preferences lists.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/standalone/StandaloneAudio.h"
#include "app/standalone/tests/PassThroughProduct.h"

namespace {

struct Rig {
  Rig(unsigned frames, unsigned sigvs) : product(nullptr), audio(settings, 10), n(frames) {
    audio.SetPlugin(&product);
    audio.PrepareStream(48000, frames, sigvs, 2, 2, 2);
    block = audio.SignalVectorSize();
    in.assign(2 * frames, 0.25);
    out.assign(2 * frames, 0.0);
    // Past the muted buffers and the fade.
    for (unsigned i = 0; i <= StandaloneAudio::kMutedBuffers; ++i) Callback();
  }
  void Callback() { audio.ProcessDeviceBuffer(out.data(), in.data(), n, false); }
  void Direct() {
    for (unsigned i = 0; i < n; i += block) {
      double* inputs[2] = {in.data() + i, in.data() + n + i};
      double* outputs[2] = {out.data() + i, out.data() + n + i};
      product.ProcessAudioBlock(inputs, outputs, int(block));
    }
  }
  SettingsRecords settings;
  PassThroughProduct product;
  StandaloneAudio audio;
  unsigned n, block = 0;
  std::vector<double> in, out;
};

void BM_AudioCallback(benchmark::State& state) {
  Rig rig(unsigned(state.range(0)), unsigned(state.range(1)));
  for (auto _ : state) {
    rig.Callback();
    benchmark::DoNotOptimize(rig.out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ProductSubBlocksDirect(benchmark::State& state) {
  Rig rig(unsigned(state.range(0)), unsigned(state.range(1)));
  for (auto _ : state) {
    rig.Direct();
    benchmark::DoNotOptimize(rig.out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (auto [frames, sigvs] : {std::pair{64, 16}, {512, 16}, {512, 32}, {512, 512}, {8192, 1024}})
    b->Args({frames, sigvs});
}
BENCHMARK(BM_AudioCallback)->Apply(Sizes);
BENCHMARK(BM_ProductSubBlocksDirect)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
