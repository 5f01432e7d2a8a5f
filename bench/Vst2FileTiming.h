#pragma once
// For the benchmarks that time a plug-in file (ours or a peer's) as a host runs it, through our
// VST2 host side: 32-bit float blocks of two channels, back to back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst2/Vst2Module.h"

namespace bench {

// Loads the file at path, sets the normalised values of settings (index, value), and processes
// input (two channels of equal length; any further inputs of the file, a side chain, silent) in
// blocks of `block` frames once per iteration. A file that does not load or start is reported as
// the benchmark's error.
inline void TimeVst2File(benchmark::State& state, const std::string& path, double rate, int block,
                         const std::vector<float> (&input)[2], const std::vector<std::pair<int, double>>& settings) {
  std::string error;
  auto module = vst2::Vst2Module::Load(path, &error);
  if (!module) {
    state.SkipWithError(("cannot load " + path + ": " + error).c_str());
    return;
  }
  auto plugin = module->CreateEffect();
  if (!plugin || !plugin->Setup(rate, block, false) || !plugin->SetActive(true)) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  for (const auto& [index, value] : settings) plugin->SetParameter(index, value);
  vst2::EffectRecord* effect = plugin->Effect();
  const int frames = int(input[0].size());
  std::vector<std::vector<float>> in(size_t(std::max(effect->numInputs, 2)), std::vector<float>(size_t(frames)));
  std::vector<std::vector<float>> out(size_t(std::max(effect->numOutputs, 2)), std::vector<float>(size_t(block)));
  in[0] = input[0];
  in[1] = input[1];
  std::vector<float*> inputs(in.size()), outputs;
  for (auto& channel : out) outputs.push_back(channel.data());
  for (auto _ : state) {
    for (int start = 0; start < frames; start += block) {
      for (size_t c = 0; c < in.size(); ++c) inputs[c] = in[c].data() + start;
      effect->processReplacing(effect, inputs.data(), outputs.data(), std::min(block, frames - start));
    }
    benchmark::DoNotOptimize(out[0][0]);
  }
  plugin.reset();
}

}  // namespace bench
