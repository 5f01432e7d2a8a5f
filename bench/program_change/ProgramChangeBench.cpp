// What a program change in the queue of the first block after activation costs the host's audio
// thread, through the VST3 file as a host runs it: each round a fresh instance at 48 kHz, blocks of
// 512, activated, then the block that carries the change, timed alone (its process call). A
// program whose set-up takes a build: Pellinor's "Track:IDM Blocker SR@96kHz" ("LinearPhase Eco")
// and Corvith's "Master: Expressive 2xOS" (a 2x stage). longest_ms is the longest such block;
// the rows with change 0 time the same first block without the change, as the baseline.
// QF_VST3_FOLDER, when set, names a folder of other builds' bundles (<Name>.vst3) to time instead,
// so that two builds' files can be timed in turns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/host/Vst3Module.h"

namespace {

struct Product {
  const char* name;
  const char* bundle;
  const char* program;
};

const Product kProducts[] = {{"Pellinor", QF_PELLINOR_VST3, "Track:IDM Blocker SR@96kHz"},
                             {"Corvith", QF_CORVITH_VST3, "Master: Expressive 2xOS"}};

std::string BundlePath(const Product& product) {
  const char* folder = std::getenv("QF_VST3_FOLDER");
  return folder ? std::string(folder) + "/" + product.name + ".vst3" : std::string(product.bundle);
}

void BM_FirstBlockWithAProgramChange(benchmark::State& state) {
  const Product& product = kProducts[state.range(0) / 2];
  const bool change = state.range(0) % 2 == 1;
  std::string error;
  auto module = vst3host::Vst3Module::Load(BundlePath(product), "Quenfield Host", &error);
  if (!module) {
    state.SkipWithError(error.c_str());
    return;
  }
  constexpr int kFrames = 512;
  double longest = 0;
  for (auto _ : state) {
    auto plugin = module->CreateInstance();
    // Every input a host gives, a side chain's too.
    std::vector<std::vector<double>> in(size_t(plugin ? plugin->NumInputs() : 0), std::vector<double>(kFrames, 0.1));
    std::vector<std::vector<double>> out(size_t(plugin ? plugin->NumOutputs() : 0), std::vector<double>(kFrames));
    std::vector<const double*> ins;
    std::vector<double*> outs;
    for (auto& channel : in) ins.push_back(channel.data());
    for (auto& channel : out) outs.push_back(channel.data());
    int program = -1;
    for (int i = 0; plugin && i < plugin->NumPrograms(); ++i)
      if (plugin->ProgramName(i) == product.program) program = i;
    if (program < 0 || !plugin->Setup(48000.0, kFrames, false) || !plugin->SetActive(true) ||
        (change && !plugin->SelectProgram(program))) {
      state.SkipWithError("no instance with the program");
      return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    plugin->Process(ins.data(), outs.data(), kFrames);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    longest = std::max(longest, 1e3 * seconds);
    plugin->SetActive(false);
  }
  state.counters["longest_ms"] = longest;
  state.SetLabel(std::string(product.name) + (change ? ", program change" : ", no change"));
}

}  // namespace

BENCHMARK(BM_FirstBlockWithAProgramChange)
    ->ArgName("product_and_change")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
