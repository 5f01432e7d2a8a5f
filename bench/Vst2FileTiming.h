#pragma once
// For the benchmarks that time a plug-in file (ours or a peer's) as a host runs it, through our
// VST2 host side: 32-bit float blocks of two channels, back to back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst2/Vst2Module.h"

namespace bench {

// A setting by the parameter's name and the value its display shows: a number in the
// parameter's unit, or a value text ("on", "2x").
struct DisplayedSetting {
  std::string name;
  std::string value;
};

// Sets each parameter to a normalised value whose display shows the setting: a number found by
// bisection over the (rising) display, the first value that shows it; a text by a search over
// the normalised range. Each value is shown after a short block, as some files update their
// display only while they process. False for a name or value the file does not have.
inline bool ApplyDisplayedSettings(vst2::Vst2Plugin& plugin, const std::vector<DisplayedSetting>& settings) {
  const std::vector<hosting::ParameterInfo> parameters = plugin.Parameters();
  const int channels = std::max(plugin.NumInputs(), plugin.NumOutputs());
  std::vector<std::vector<double>> scratch(size_t(channels), std::vector<double>(16, 0.0));
  std::vector<double*> buffers;
  for (auto& channel : scratch) buffers.push_back(channel.data());
  auto shown = [&](int index, double x) {
    plugin.SetParameter(index, x);
    plugin.Process(buffers.data(), buffers.data(), 16);
    return plugin.ParameterText(index, x);
  };
  for (const DisplayedSetting& setting : settings) {
    int index = -1;
    for (int i = 0; i < int(parameters.size()); ++i)
      if (parameters[size_t(i)].name == setting.name) index = i;
    if (index < 0) return false;
    char* end = nullptr;
    const double target = std::strtod(setting.value.c_str(), &end);
    if (end == setting.value.c_str() || *end) {
      int step = 0;
      while (step <= 1000 && shown(index, step / 1000.0) != setting.value) ++step;
      if (step > 1000) return false;
      continue;
    }
    double low = 0.0, high = 1.0;
    for (int step = 0; step < 40; ++step) {
      const double mid = 0.5 * (low + high);
      (std::strtod(shown(index, mid).c_str(), nullptr) < target ? low : high) = mid;
    }
    plugin.SetParameter(index, high);
  }
  return true;
}

// One plug-in file of a timed series: the normalised values (index, value) it is set to, then
// the displayed ones.
struct Vst2Stage {
  std::string path;
  std::vector<std::pair<int, double>> settings;
  std::vector<DisplayedSetting> displayed = {};
};

// Loads each file of the series, sets its values, and processes input (two channels of equal
// length; any further inputs of a file, a side chain, silent) through the files one after the
// other in blocks of `block` frames once per iteration; settleFrames of it (repeated) run first,
// untimed, so that values a file glides to have arrived. With turns, each timed pass starts by
// setting the first file to the next of them in turn (normalised values by index, between blocks
// as a host's audio thread sets them), so that the pass times what follows a change. A file that
// does not load or start, or lacks a setting, is reported as the benchmark's error.
inline void TimeVst2Series(benchmark::State& state, const std::vector<Vst2Stage>& series, double rate, int block,
                           const std::vector<float> (&input)[2], int settleFrames = 0,
                           const std::vector<std::vector<std::pair<int, double>>>& turns = {}) {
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
    if (!ApplyDisplayedSettings(*stage.plugin, series[s].displayed)) {
      state.SkipWithError(("a setting the plug-in " + series[s].path + " does not have").c_str());
      return;
    }
    const vst2::EffectRecord* effect = stage.plugin->Effect();
    stage.silent.assign(size_t(std::max(effect->numInputs - 2, 0)), std::vector<float>(size_t(block)));
    stage.out.assign(size_t(std::max(effect->numOutputs, 2)), std::vector<float>(size_t(block)));
    stage.inputs.resize(size_t(std::max(effect->numInputs, 2)));
    for (size_t c = 2; c < stage.inputs.size(); ++c) stage.inputs[c] = stage.silent[c - 2].data();
    for (auto& channel : stage.out) stage.outputs.push_back(channel.data());
  }
  const int frames = int(input[0].size());
  auto run = [&] {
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
  };
  for (int settled = 0; settled < settleFrames && frames > 0; settled += frames) run();
  size_t turn = 0;
  for (auto _ : state) {
    if (!turns.empty())
      for (const auto& [index, value] : turns[turn++ % turns.size()]) stages.front().plugin->SetParameter(index, value);
    run();
    benchmark::DoNotOptimize(stages.back().out[0][0]);
  }
  for (Loaded& stage : stages) stage.plugin.reset();
}

// One file of the series form.
inline void TimeVst2File(benchmark::State& state, const std::string& path, double rate, int block,
                         const std::vector<float> (&input)[2], const std::vector<std::pair<int, double>>& settings,
                         const std::vector<DisplayedSetting>& displayed = {}, int settleFrames = 0,
                         const std::vector<std::vector<std::pair<int, double>>>& turns = {}) {
  TimeVst2Series(state, {{path, settings, displayed}}, rate, block, input, settleFrames, turns);
}

// Noise at half scale, the same in every run: `frames` samples of each channel.
inline void HalfScaleNoise(std::vector<float> (&in)[2], int frames) {
  uint32_t seed = 1;
  for (auto& channel : in) {
    channel.resize(size_t(frames));
    for (float& v : channel) {
      seed = seed * 1664525u + 1013904223u;
      v = float((int(seed >> 9) - (1 << 22)) / double(1 << 23));
    }
  }
}

// The "realtime" counter: seconds of audio processed per second, `frames` at `rate` an iteration.
inline void CountRealtime(benchmark::State& state, int frames, double rate) {
  state.counters["realtime"] = benchmark::Counter(frames / rate, benchmark::Counter::kIsIterationInvariantRate);
}

// The main of a benchmark beside one peer's file: the file at the path the environment variable
// names, else at defaultPath, is registered as `name` (timed by peer) when it exists and left out
// with a message when not; then every benchmark runs as usual. With settings above 1 the peer runs
// once for each of the arguments 0 to settings - 1 (state.range(0)).
inline int RunBesidePeerFile(int argc, char** argv, const char* variable, const char* defaultPath, const char* name,
                             void (*peer)(benchmark::State&, const std::string&), int settings = 1) {
  const char* overridePath = std::getenv(variable);
  const std::string path = overridePath ? overridePath : defaultPath;
  if (std::filesystem::exists(path)) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, peer, path)->Unit(benchmark::kMillisecond);
    if (settings > 1) b->DenseRange(0, settings - 1);
  } else
    std::printf("%s: no file at %s, left out\n", name, path.c_str());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Console output as usual, keeping one counter of every run for a comparison at the end (the
// median where repetitions are aggregated).
class CounterKeepingReporter : public benchmark::ConsoleReporter {
 public:
  explicit CounterKeepingReporter(std::string counter) : counter(std::move(counter)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const auto it = run.counters.find(counter);
      if (!run.error_occurred && it != run.counters.end()) kept[run.run_name.str()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> kept;  // by run name

 private:
  std::string counter;
};

// Runs the registered benchmarks five times each, taking turns, so that a load that changes
// during the run weighs on all alike (flags given on the command line win); the reporter keeps
// the medians. False for a flag the library does not know.
inline bool RunInTurns(int argc, char** argv, CounterKeepingReporter& reporter) {
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5", interleaving[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, {repetitions, interleaving});
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}

}  // namespace bench
