// What the AAX render callback costs per block: the native process procedure (instance lock,
// stem queries, transport, block-size check, side chain, 32-bit conversion in and out) beside
// the product's own block processing called directly, on the same test product and buffers.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/formats/aax/tests/AaxTestHost.h"

namespace {

// Holds one stereo 48 kHz test instance and constant 0.25 input in both float and double, so the
// two benchmarks feed the same signal to either path. The callback benchmark goes through Render
// with the float buffers; the direct one takes the product from its instance and hands it the
// double buffers. At equal block sizes the difference in time is the callback's overhead.
struct Rig {
  explicit Rig(int frames, bool sideChain) : frames(frames), withSideChain(sideChain) {
    instance = aaxtest::LinkedInstance(aaxtest::kStereo, 48000.0);
    // Channel 2 is the side chain, filled in every case but passed by Render only when
    // withSideChain is set.
    for (int c = 0; c < 3; ++c) {
      floatIn.emplace_back(frames, 0.25f);
      doubleIn.emplace_back(frames, 0.25);
    }
    for (int c = 0; c < 2; ++c) {
      floatOut.emplace_back(frames, 0.0f);
      doubleOut.emplace_back(frames, 0.0);
    }
    // These point into the channels' own storage, so resizing a channel after this would leave
    // them dangling.
    for (auto& channel : floatIn) floatInPointers.push_back(channel.data());
    for (auto& channel : floatOut) floatOutPointers.push_back(channel.data());
    for (auto& channel : doubleIn) doubleInPointers.push_back(channel.data());
    for (auto& channel : doubleOut) doubleOutPointers.push_back(channel.data());
  }
  void Render() {
    instance->Render(floatInPointers.data(), withSideChain ? floatIn[2].data() : nullptr, floatOutPointers.data(),
                     frames);
  }
  int frames;
  bool withSideChain;
  std::unique_ptr<platform::AaxHostInstance> instance;
  std::vector<std::vector<float>> floatIn, floatOut;
  std::vector<std::vector<double>> doubleIn, doubleOut;
  std::vector<float*> floatInPointers, floatOutPointers;
  std::vector<double*> doubleInPointers, doubleOutPointers;
};

void BM_ProductDirect(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)), false);
  AaxTestProduct& product = aaxtest::ProductOf(*rig.instance);
  for (auto _ : state) {
    product.ProcessAudioBlock(rig.doubleInPointers.data(), rig.doubleOutPointers.data(), rig.frames);
    benchmark::DoNotOptimize(rig.doubleOut[0].data());
  }
  // Items are frames, not samples: an iteration at 512 counts 512 for both channels together.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RenderCallback(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    rig.Render();
    benchmark::DoNotOptimize(rig.floatOut[0].data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ProductDirect)->Arg(64)->Arg(512)->Arg(4096);
// The last pair repeats 512 frames with the side chain on, to set against {512, 0}.
BENCHMARK(BM_RenderCallback)->Args({64, 0})->Args({512, 0})->Args({4096, 0})->Args({512, 1});

}  // namespace

BENCHMARK_MAIN();
