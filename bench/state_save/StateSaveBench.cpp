// The longest an audio block waits while the host saves the state, in each format: an audio thread
// runs blocks of 64 frames through the loaded file (bench::HostedAudioThread) while the host's
// thread saves the state once per iteration: longest_lock_wait_ms is what the save costs the audio
// (not for RTAS, whose process object the bench cannot reach); longest_block_ms is the longest
// block during the saves, baseline_block_ms the longest without. Halvora's files hold a day of
// history (864,000 entries in each of its two histories, some 390 MB of state). The RTAS file holds
// 20,000: its host asks for the size and then for the bytes, and a history that grew between the
// two (an entry every 100 ms while audio runs) no longer fits, so a longer save fails there.
// Morvane's VST2 file stands for VST2, which Halvora has no build for.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/HostedAudioThread.h"
#include "framework/core/IStateBuffer.h"
#include "framework/formats/aax/IFxAAX.h"
#include "framework/formats/vst2/IFxVST.h"
#include "framework/formats/vst3/IFxVST3.h"
#include "platform/aax/host/AaxHostModule.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/Vst2Plugin.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "products/Halvora/Halvora.h"

namespace {

constexpr int kFrames = 64;

// Halvora's state with both histories holding entries entries, written by the linked product.
std::vector<uint8_t> HalvoraStateWithHistory(int entries) {
  auto fx = std::make_unique<Halvora>(nullptr);
  fx->RecordingWrapper::Setup(48000.0, kFrames);
  HistoryEntry e{};
  for (int i = 0; i < entries; ++i) {
    e.integrated = -23.0 + (i % 100) * 0.1;
    e.integers[0] = i / 36000, e.integers[1] = i / 600 % 60, e.integers[2] = i / 10 % 60, e.integers[3] = i % 10;
    fx->LiveHistory().AddCopy(e);
    fx->StoredHistory().AddCopy(e);
  }
  IStateBuffer chunk;
  if (!fx->WriteState(&chunk)) return {};
  const auto* bytes = static_cast<const uint8_t*>(chunk.Data());
  return std::vector<uint8_t>(bytes, bytes + chunk.Size());
}

std::unique_ptr<hosting::HostedModule> LoadFormat(int format) {
  switch (format) {
    case 0: return vst3host::Vst3Module::Load(QF_HALVORA_VST3);
    case 1: return platform::AaxHostModule::Load(QF_HALVORA_AAX);
    case 2: return rtas::host::RtasModule::Load(QF_HALVORA_RTAS);
    default: return vst2::Vst2Module::Load(QF_MORVANE_VST2);
  }
}

// The plug-in object inside a loaded instance: the bench is built with the files' declarations.
IFxBase* ObjectOf(int format, hosting::HostedPlugin& plugin) {
  switch (format) {
    case 0: return static_cast<IFxVST3*>(static_cast<vst3host::Vst3Plugin&>(plugin).Processor());
    case 1: {
      auto* effect = static_cast<platform::AAX_CEffectParameters*>(static_cast<platform::AaxHostInstance&>(plugin).Effect());
      return static_cast<IFxAAX*>(static_cast<AAX_CIFxParameters*>(effect));
    }
    case 2: return nullptr;  // the RTAS process object's base is virtual and its type private to the file
    default: return static_cast<IFxVST*>(static_cast<vst2::Vst2Plugin&>(plugin).Effect()->object);
  }
}

const char* FormatName(int format) {
  static const char* const kNames[] = {"VST3 Halvora", "AAX Halvora", "RTAS Halvora", "VST2 Morvane"};
  return kNames[format];
}

void BM_LongestBlockDuringAStateSave(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  std::unique_ptr<hosting::HostedModule> module = LoadFormat(format);
  std::unique_ptr<hosting::HostedPlugin> plugin = module ? module->CreateInstance() : nullptr;
  if (!plugin || !plugin->Setup(48000.0, kFrames, false) || !plugin->SetActive(true)) {
    state.SkipWithError("the plug-in file did not load");
    return;
  }
  if (format <= 2) {
    const std::vector<uint8_t> day = HalvoraStateWithHistory(format == 2 ? 20000 : Halvora::kHistoryCapacity);
    if (day.empty() || !plugin->LoadState(day)) {
      state.SkipWithError("the history did not load");
      return;
    }
  }
  bench::HostedAudioThread audio(*plugin, ObjectOf(format, *plugin), kFrames);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the baseline
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> saved;
    audio.During(true);
    const bool ok = plugin->SaveState(&saved);
    audio.During(false);
    if (!ok) state.SkipWithError("the state did not save");
    bytes = saved.size();
  }
  audio.Stop();
  if (ObjectOf(format, *plugin)) state.counters["longest_lock_wait_ms"] = audio.LongestWaitMs();
  state.counters["longest_block_ms"] = audio.LongestBlockMs();
  state.counters["baseline_block_ms"] = audio.BaselineBlockMs();
  state.counters["state_MB"] = static_cast<double>(bytes) / 1e6;
  state.SetLabel(FormatName(format));
}

BENCHMARK(BM_LongestBlockDuringAStateSave)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
