// How long a VST2 bank load holds up the audio, per product file: an audio thread runs blocks of
// 64 frames (bench::HostedAudioThread) while the host's thread loads the bank chunk it saved
// (every program slot and the current program's state), once per iteration:
// longest_lock_wait_ms is what the load costs the audio, longest_load_ms the host's call itself,
// current_slot_cpu_ms the processor time of the part under the lock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/HostedAudioThread.h"
#include "framework/core/IScopedLock.h"
#include "framework/formats/vst2/IFxVST.h"
#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/Vst2Plugin.h"

namespace {

constexpr int kFrames = 64;
const char* const kFiles[] = {QF_MORVANE_VST2, QF_PELLINOR_VST2, QF_BRIVANT_VST2, QF_STALVIK_VST2, QF_VARDUNE_VST2};

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_LongestWaitDuringABankLoad(benchmark::State& state) {
  const std::string path = kFiles[state.range(0)];
  std::string error;
  std::unique_ptr<vst2::Vst2Module> module = vst2::Vst2Module::Load(path.c_str(), &error);
  std::unique_ptr<vst2::Vst2Plugin> plugin = module ? module->CreateEffect() : nullptr;
  if (!plugin || !plugin->Setup(48000.0, kFrames, true) || !plugin->SetActive(true)) {
    state.SkipWithError("the plug-in file did not load");
    return;
  }
  IFxBase* object = static_cast<IFxVST*>(plugin->Effect()->object);
  // A bank whose slots all hold states: a program selected in turn fills its slot.
  for (int p = 0; p < plugin->NumPrograms(); ++p) plugin->SelectProgram(p);
  plugin->SelectProgram(plugin->NumPrograms() / 2);
  std::vector<uint8_t> bank;
  if (!plugin->SaveState(&bank)) {
    state.SkipWithError("the bank did not save");
    return;
  }
  bench::HostedAudioThread audio(*plugin, object, kFrames);
  double longestLoadMs = 0.0;
  for (auto _ : state) {
    audio.During(true);
    const auto t0 = Clock::now();
    const bool ok = plugin->LoadState(bank);
    longestLoadMs = std::max(longestLoadMs, Ms(Clock::now() - t0));
    audio.During(false);
    if (!ok) state.SkipWithError("the bank did not load");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  audio.Stop();
  // What the load holds the lock for, in the host thread's processor time that a loaded
  // machine's preemptions leave out: the current program's state read into the instance.
  timespec c0{}, c1{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
  {
    IScopedLock lock(&object->instanceLock);
    object->SelectPresetQuietly(object->currentPreset, false);
  }
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
  state.counters["current_slot_cpu_ms"] = double(c1.tv_sec - c0.tv_sec) * 1e3 + double(c1.tv_nsec - c0.tv_nsec) * 1e-6;
  state.counters["longest_lock_wait_ms"] = audio.LongestWaitMs();
  state.counters["longest_load_ms"] = longestLoadMs;
  state.counters["bank_kB"] = double(bank.size()) / 1e3;
  state.counters["programs"] = plugin->NumPrograms();
  state.SetLabel(path.substr(path.find_last_of('/') + 1));
}

// The part of a bank load under the lock alone, the current program's state read into the
// instance, again and again (the time per iteration).
void BM_CurrentSlotRead(benchmark::State& state) {
  std::string error;
  std::unique_ptr<vst2::Vst2Module> module = vst2::Vst2Module::Load(kFiles[state.range(0)], &error);
  std::unique_ptr<vst2::Vst2Plugin> plugin = module ? module->CreateEffect() : nullptr;
  if (!plugin || !plugin->Setup(48000.0, kFrames, true) || !plugin->SetActive(true)) {
    state.SkipWithError("the plug-in file did not load");
    return;
  }
  IFxBase* object = static_cast<IFxVST*>(plugin->Effect()->object);
  plugin->SelectProgram(plugin->NumPrograms() / 2);
  for (auto _ : state) {
    IScopedLock lock(&object->instanceLock);
    object->SelectPresetQuietly(object->currentPreset, false);
  }
}

BENCHMARK(BM_CurrentSlotRead)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestWaitDuringABankLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
