// What the VST3 wrapper costs per block: its process call (instance lock, parameter queues,
// events, attaching the host buses, 32-bit conversion for the float form) beside the product's
// own block processing called directly, on the same loaded bundle and buffers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/formats/vst3/IFxVST3.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/ProcessQueues.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"

namespace {

struct Rig {
  Rig(const char* bundle, int frames, bool doublePrecision) {
    module = vst3host::Vst3Module::Load(bundle);
    plugin.reset(static_cast<vst3host::Vst3Plugin*>(module->CreateInstance().release()));
    plugin->Setup(48000.0, frames, doublePrecision);
    plugin->SetActive(true);
    // The bench is built with the same declarations as the module, so the object is reachable
    // from its processor interface for the direct call.
    object = static_cast<IFxVST3*>(plugin->Processor());
    const int ins = plugin->NumInputs(), outs = plugin->NumOutputs();
    for (int c = 0; c < ins; ++c) {
      doubleIn.emplace_back(frames, 0.25);
      floatIn.emplace_back(frames, 0.25f);
    }
    for (int c = 0; c < outs; ++c) {
      doubleOut.emplace_back(frames, 0.0);
      floatOut.emplace_back(frames, 0.0f);
    }
    for (auto& channel : doubleIn) doubleInPointers.push_back(channel.data());
    for (auto& channel : doubleOut) doubleOutPointers.push_back(channel.data());
    for (auto& channel : floatIn) floatInPointers.push_back(channel.data());
    for (auto& channel : floatOut) floatOutPointers.push_back(channel.data());
    int at = 0;
    for (const auto& bus : plugin->InputBuses()) {
      vst3::AudioBusBuffers buffers{};
      buffers.numChannels = bus.channels;
      if (doublePrecision) buffers.channelBuffers64 = doubleInPointers.data() + at;
      else buffers.channelBuffers32 = floatInPointers.data() + at;
      inBuses.push_back(buffers);
      at += bus.channels;
    }
    at = 0;
    for (const auto& bus : plugin->OutputBuses()) {
      vst3::AudioBusBuffers buffers{};
      buffers.numChannels = bus.channels;
      if (doublePrecision) buffers.channelBuffers64 = doubleOutPointers.data() + at;
      else buffers.channelBuffers32 = floatOutPointers.data() + at;
      outBuses.push_back(buffers);
      at += bus.channels;
    }
    data.symbolicSampleSize = doublePrecision ? vst3::kSample64 : vst3::kSample32;
    data.numSamples = frames;
    data.numInputs = static_cast<int32_t>(inBuses.size());
    data.numOutputs = static_cast<int32_t>(outBuses.size());
    data.inputs = inBuses.data();
    data.outputs = outBuses.data();
    data.inputParameterChanges = &changes;
    data.inputEvents = &events;
    data.processContext = &plugin->Context();
  }
  std::unique_ptr<vst3host::Vst3Module> module;
  std::unique_ptr<vst3host::Vst3Plugin> plugin;
  IFxVST3* object;
  std::vector<std::vector<double>> doubleIn, doubleOut;
  std::vector<std::vector<float>> floatIn, floatOut;
  std::vector<double*> doubleInPointers, doubleOutPointers;
  std::vector<float*> floatInPointers, floatOutPointers;
  std::vector<vst3::AudioBusBuffers> inBuses, outBuses;
  vst3host::ParameterChanges changes;
  vst3host::EventList events;
  vst3::ProcessData data{};
};

const char* Bundle(int64_t which) { return which == 0 ? QF_TEST_GAIN_VST3 : QF_MORVANE_VST3; }

void Label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "TestGain" : "Morvane"); }

void BM_ProductDirect(benchmark::State& state) {
  Rig rig(Bundle(state.range(0)), static_cast<int>(state.range(1)), true);
  // One block through the wrapper first: it tells the product which channels the host connected,
  // which a product that silences unconnected outputs reads in its own block processing.
  rig.plugin->Processor()->process(&rig.data);
  for (auto _ : state) {
    rig.object->ProcessAudioBlock(rig.doubleInPointers.data(), rig.doubleOutPointers.data(),
                                  static_cast<int>(state.range(1)));
    benchmark::DoNotOptimize(rig.doubleOut[0][0]);
  }
  Label(state);
}

void BM_Process64(benchmark::State& state) {
  Rig rig(Bundle(state.range(0)), static_cast<int>(state.range(1)), true);
  for (auto _ : state) {
    rig.plugin->Processor()->process(&rig.data);
    benchmark::DoNotOptimize(rig.doubleOut[0][0]);
  }
  Label(state);
}

void BM_Process32(benchmark::State& state) {
  Rig rig(Bundle(state.range(0)), static_cast<int>(state.range(1)), false);
  for (auto _ : state) {
    rig.plugin->Processor()->process(&rig.data);
    benchmark::DoNotOptimize(rig.floatOut[0][0]);
  }
  Label(state);
}

// A fade's cost: 64-bit blocks of 512 with the input held at a level of 10^-n (the third argument:
// 0 loud, 300 near the smallest normal double, 310 and 320 subnormal), after 200 blocks at that
// level so that the product's filters and convolver have faded with it. The first argument is the
// product as elsewhere; the second the road: 0 the wrapper's process call, which flushes denormal
// numbers, 1 the product's block processing called directly in the caller's mode, unflushed.
// Through the wrapper a block costs the same at every level.
void BM_FadingInput(benchmark::State& state) {
  constexpr int kFrames = 512;
  Rig rig(Bundle(state.range(0)), kFrames, true);
  const double level = std::pow(10.0, -static_cast<double>(state.range(2)));
  uint32_t noise = 1;
  for (auto& channel : rig.doubleIn)
    for (double& x : channel) {
      noise = noise * 1664525u + 1013904223u;
      x = level * (static_cast<double>(noise >> 8) / 8388608.0 - 1.0);
    }
  const bool direct = state.range(1) == 1;
  auto block = [&] {
    if (direct)
      rig.object->ProcessAudioBlock(rig.doubleInPointers.data(), rig.doubleOutPointers.data(), kFrames);
    else
      rig.plugin->Processor()->process(&rig.data);
  };
  rig.plugin->Processor()->process(&rig.data);  // tells the product which channels are connected
  for (int i = 0; i < 200; ++i) block();
  for (auto _ : state) {
    block();
    benchmark::DoNotOptimize(rig.doubleOut[0][0]);
  }
  state.SetLabel(std::string(state.range(0) == 0 ? "TestGain" : "Morvane") + (direct ? ", direct" : ", process call"));
}

BENCHMARK(BM_FadingInput)->ArgsProduct({{0, 1}, {0, 1}, {0, 300, 310, 320}})->ArgNames({"product", "road", "level"});
// First argument: 0 the test product, 1 Morvane; second: frames per block.
BENCHMARK(BM_ProductDirect)->ArgsProduct({{0, 1}, {64, 512}});
BENCHMARK(BM_Process64)->ArgsProduct({{0, 1}, {64, 512}});
BENCHMARK(BM_Process32)->ArgsProduct({{0, 1}, {64, 512}});

}  // namespace

BENCHMARK_MAIN();
