// What the VST2 wrapper costs per block: the effect record's replacing callbacks (instance
// lock, block-size check, attaching the host arrays, 32-bit conversion for the float form) beside
// the product's own block processing called directly, on the same buffers: the format tests' product
// linked in, and Morvane's VST2 file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/formats/vst2/IFxVST.h"
#include "platform/vst2/Vst2Module.h"

extern "C" vst2::EffectRecord* VSTPluginMain(vst2::HostCallback host);

namespace {

struct Rig {
  Rig(int64_t which, int frames) {
    std::string error;
    module = which == 0 ? vst2::Vst2Module::FromEntry(&VSTPluginMain) : vst2::Vst2Module::Load(QF_MORVANE_VST2, &error);
    fx = module->CreateEffect();
    fx->Setup(48000.0, frames, true);
    fx->SetActive(true);
    effect = fx->Effect();
    object = static_cast<IFxVST*>(effect->object);
    for (int c = 0; c < 4; ++c) {
      doubleIn.emplace_back(frames, 0.25);
      floatIn.emplace_back(frames, 0.25f);
    }
    for (int c = 0; c < 2; ++c) {
      doubleOut.emplace_back(frames, 0.0);
      floatOut.emplace_back(frames, 0.0f);
    }
    for (auto& channel : doubleIn) doubleInPointers.push_back(channel.data());
    for (auto& channel : doubleOut) doubleOutPointers.push_back(channel.data());
    for (auto& channel : floatIn) floatInPointers.push_back(channel.data());
    for (auto& channel : floatOut) floatOutPointers.push_back(channel.data());
    // One block through the wrapper first: it tells the product which channels the host
    // connected, which a product that silences unconnected outputs reads in its own processing.
    effect->processDoubleReplacing(effect, doubleInPointers.data(), doubleOutPointers.data(), frames);
  }
  std::unique_ptr<vst2::Vst2Module> module;
  std::unique_ptr<vst2::Vst2Plugin> fx;
  vst2::EffectRecord* effect;
  IFxVST* object;
  std::vector<std::vector<double>> doubleIn, doubleOut;
  std::vector<std::vector<float>> floatIn, floatOut;
  std::vector<double*> doubleInPointers, doubleOutPointers;
  std::vector<float*> floatInPointers, floatOutPointers;
};

void Label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "TestFx" : "Morvane"); }

void BM_ProductDirect(benchmark::State& state) {
  Rig rig(state.range(0), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    rig.object->ProcessAudioBlock(rig.doubleInPointers.data(), rig.doubleOutPointers.data(),
                                  static_cast<int>(state.range(1)));
    benchmark::DoNotOptimize(rig.doubleOut[0][0]);
  }
  Label(state);
}

void BM_ProcessDoubleReplacing(benchmark::State& state) {
  Rig rig(state.range(0), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    rig.effect->processDoubleReplacing(rig.effect, rig.doubleInPointers.data(), rig.doubleOutPointers.data(),
                                       static_cast<int32_t>(state.range(1)));
    benchmark::DoNotOptimize(rig.doubleOut[0][0]);
  }
  Label(state);
}

void BM_ProcessReplacing(benchmark::State& state) {
  Rig rig(state.range(0), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    rig.effect->processReplacing(rig.effect, rig.floatInPointers.data(), rig.floatOutPointers.data(),
                                 static_cast<int32_t>(state.range(1)));
    benchmark::DoNotOptimize(rig.floatOut[0][0]);
  }
  Label(state);
}

BENCHMARK(BM_ProductDirect)->ArgsProduct({{0, 1}, {64, 512}});
BENCHMARK(BM_ProcessDoubleReplacing)->ArgsProduct({{0, 1}, {64, 512}});
BENCHMARK(BM_ProcessReplacing)->ArgsProduct({{0, 1}, {64, 512}});

}  // namespace

BENCHMARK_MAIN();
