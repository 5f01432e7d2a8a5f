// How long a VST2 bank load holds up the audio, per product file: an audio thread runs blocks of
// 64 frames (a pause of 200 us between them, as a host's period leaves) while the host's thread
// loads the bank chunk it saved (every program slot and the current program's state), once per
// iteration. Before each block the audio thread takes and leaves the instance lock, as the
// process call's first step does, and times that wait (longest_lock_wait_ms: what the load costs
// the audio); longest_load_ms is the host's call itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
  const int ins = plugin->NumInputs(), outs = plugin->NumOutputs();
  std::vector<std::vector<double>> in(ins, std::vector<double>(kFrames, 0.1)), out(outs, std::vector<double>(kFrames));
  std::vector<const double*> inPointers;
  std::vector<double*> outPointers;
  for (auto& channel : in) inPointers.push_back(channel.data());
  for (auto& channel : out) outPointers.push_back(channel.data());
  std::atomic<bool> loading{false}, stop{false};
  double longestWaitMs = 0.0;
  std::thread audio([&] {
    while (!stop.load()) {
      const bool during = loading.load();
      const auto t0 = Clock::now();
      { IScopedLock lock(&object->instanceLock); }
      if (during) longestWaitMs = std::max(longestWaitMs, Ms(Clock::now() - t0));
      plugin->Process(inPointers.data(), outPointers.data(), kFrames);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  double longestLoadMs = 0.0;
  for (auto _ : state) {
    loading.store(true);
    const auto t0 = Clock::now();
    const bool ok = plugin->LoadState(bank);
    longestLoadMs = std::max(longestLoadMs, Ms(Clock::now() - t0));
    loading.store(false);
    if (!ok) state.SkipWithError("the bank did not load");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  stop.store(true);
  audio.join();
  // What the load holds the lock for, in the host thread's processor time that a loaded
  // machine's preemptions leave out: the current program's state read into the instance.
  timespec c0{}, c1{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
  {
    IScopedLock lock(&object->instanceLock);
    object->SelectPreset(object->currentPreset, false);
  }
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
  state.counters["current_slot_cpu_ms"] = double(c1.tv_sec - c0.tv_sec) * 1e3 + double(c1.tv_nsec - c0.tv_nsec) * 1e-6;
  state.counters["longest_lock_wait_ms"] = longestWaitMs;
  state.counters["longest_load_ms"] = longestLoadMs;
  state.counters["bank_kB"] = double(bank.size()) / 1e3;
  state.counters["programs"] = plugin->NumPrograms();
  state.SetLabel(path.substr(path.find_last_of('/') + 1));
}

BENCHMARK(BM_LongestWaitDuringABankLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
