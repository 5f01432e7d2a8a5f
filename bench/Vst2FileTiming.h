#pragma once
// For the benchmarks that time a plug-in file (ours or a peer's) as a host runs it, through our
// VST2 host side: 32-bit float blocks of two channels, back to back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst2/Vst2Module.h"

namespace bench {

// One plug-in file of a timed series and the normalised values (index, value) it is set to.
struct Vst2Stage {
  std::string path;
  std::vector<std::pair<int, double>> settings;
};

// Loads each file of the series, sets its values, and processes input (two channels of equal
// length; any further inputs of a file, a side chain, silent) through the files one after the
// other in blocks of `block` frames once per iteration. A file that does not load or start is
// reported as the benchmark's error.
inline void TimeVst2Series(benchmark::State& state, const std::vector<Vst2Stage>& series, double rate, int block,
                           const std::vector<float> (&input)[2]) {
  struct Loaded {
    std::unique_ptr<vst2::Vst2Module> module;
    std::unique_ptr<vst2::Vst2Plugin> plugin;
    std::vector<std::vector<float>> silent;  // inputs beyond the two
    std::vector<std::vector<float>> out;
    std::vector<float*> inputs, outputs;
  };
  std::vector<Loaded> stages(series.size());
  for (size_t s = 0; s < series.size(); ++s) {
    std::string error;
    Loaded& stage = stages[s];
    stage.module = vst2::Vst2Module::Load(series[s].path, &error);
    if (!stage.module) {
      state.SkipWithError(("cannot load " + series[s].path + ": " + error).c_str());
      return;
    }
    stage.plugin = stage.module->CreateEffect();
    if (!stage.plugin || !stage.plugin->Setup(rate, block, false) || !stage.plugin->SetActive(true)) {
      state.SkipWithError(("the plug-in " + series[s].path + " did not start").c_str());
      return;
    }
    for (const auto& [index, value] : series[s].settings) stage.plugin->SetParameter(index, value);
    const vst2::EffectRecord* effect = stage.plugin->Effect();
    stage.silent.assign(size_t(std::max(effect->numInputs - 2, 0)), std::vector<float>(size_t(block)));
    stage.out.assign(size_t(std::max(effect->numOutputs, 2)), std::vector<float>(size_t(block)));
    stage.inputs.resize(size_t(std::max(effect->numInputs, 2)));
    for (size_t c = 2; c < stage.inputs.size(); ++c) stage.inputs[c] = stage.silent[c - 2].data();
    for (auto& channel : stage.out) stage.outputs.push_back(channel.data());
  }
  const int frames = int(input[0].size());
  for (auto _ : state) {
    for (int start = 0; start < frames; start += block) {
      const float* from[2] = {input[0].data() + start, input[1].data() + start};
      for (Loaded& stage : stages) {
        stage.inputs[0] = const_cast<float*>(from[0]);
        stage.inputs[1] = const_cast<float*>(from[1]);
        vst2::EffectRecord* effect = stage.plugin->Effect();
        effect->processReplacing(effect, stage.inputs.data(), stage.outputs.data(), std::min(block, frames - start));
        from[0] = stage.out[0].data();
        from[1] = stage.out[1].data();
      }
    }
    benchmark::DoNotOptimize(stages.back().out[0][0]);
  }
  for (Loaded& stage : stages) stage.plugin.reset();
}

// One file of the series form.
inline void TimeVst2File(benchmark::State& state, const std::string& path, double rate, int block,
                         const std::vector<float> (&input)[2], const std::vector<std::pair<int, double>>& settings) {
  TimeVst2Series(state, {{path, settings}}, rate, block, input);
}

}  // namespace bench
