// What each parameter change costs through every product's VST2 file when a host's audio thread
// makes it between blocks: one thread runs blocks of 512 frames of stereo noise and, between two
// of them, sets one parameter, in turns through every value of a switch or menu and through the
// range's ends and middle otherwise, a dozen changes or more per parameter, at 48 and 192 kHz.
// Every module and band is on first (IsModuleSwitch), so that each change redesigns what a
// working set-up would; with os:1 the oversampling factor too is at its largest (a parameter
// named "OS ..." at its last value) while the others change. Per parameter: the median and the
// longest call in the thread's processor time (what a loaded machine's preemptions leave out),
// the longest in wall time, and the longest block after a change (work a change leaves to the
// audio thread shows there) against the median block. Every parameter's row is printed,
// costliest first; the counters give each file's worst. For a profile of one parameter's
// changes: QF_CHANGE_PARAMETER=<part of its name> takes only the parameters it names, and
// QF_CHANGE_ROUNDS=<n> runs their value series n times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/Vst2Plugin.h"

namespace {

constexpr int kFrames = 512;
constexpr double kRates[] = {48000.0, 192000.0};
constexpr double kGoalMs = 0.1;

std::vector<std::string> Files() {
  std::vector<std::string> files;
  std::string_view all = QF_VST2_FILES;
  while (!all.empty()) {
    const size_t end = std::min(all.find('|'), all.size());
    if (end > 0) files.emplace_back(all.substr(0, end));
    all.remove_prefix(std::min(end + 1, all.size()));
  }
  return files;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool Contains(const std::string& name, std::initializer_list<const char*> words) {
  const std::string lower = Lower(name);
  for (const char* w : words)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

// A menu's or a switch's values, one normalised value inside each of its texts' ranges (the
// format does not say a parameter's steps, its display does); empty for a parameter of more than
// 16 displayed values.
std::vector<double> MenuValues(const vst2::Vst2Plugin& plugin, int index) {
  constexpr int kProbes = 256;
  std::vector<double> values;
  std::string last;
  int runStart = 0;
  for (int k = 0; k <= kProbes; ++k) {
    const std::string text = k < kProbes ? plugin.ParameterText(index, double(k) / (kProbes - 1)) : std::string();
    if (k > 0 && (text != last || k == kProbes)) {
      values.push_back(double(runStart + k - 1) / 2 / (kProbes - 1));
      if (values.size() > 16) return {};
      runStart = k;
    }
    last = text;
  }
  return values;
}

// The values a parameter's changes visit in turn: each value of a menu, a dozen changes or more,
// else the ends, the middle and points between.
std::vector<double> ChangeValues(const vst2::Vst2Plugin& plugin, int index) {
  std::vector<double> menu = MenuValues(plugin, index), values;
  if (menu.size() < 2) return {0.0, 1.0, 0.5, 0.25, 0.75, 0.0, 0.1, 0.9, 0.4, 1.0, 0.6, 0.0};
  while (values.size() < 12) values.insert(values.end(), menu.begin(), menu.end());
  return values;
}

struct Row {
  int index = 0;
  std::string name;
  double medianCpuMs = 0, longestCpuMs = 0, longestWallMs = 0, longestNextBlockMs = 0;
};

class AudioSide {
 public:
  AudioSide(vst2::Vst2Plugin& plugin) : mPlugin(plugin) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-0.5, 0.5);
    mIn.assign(size_t(plugin.NumInputs()), std::vector<double>(kFrames));
    mOut.assign(size_t(plugin.NumOutputs()), std::vector<double>(kFrames));
    for (auto& channel : mIn)
      for (double& v : channel) v = uniform(random);
    for (auto& channel : mIn) mInPointers.push_back(channel.data());
    for (auto& channel : mOut) mOutPointers.push_back(channel.data());
  }
  // One block; its wall time in ms.
  double Block() {
    const auto t0 = std::chrono::steady_clock::now();
    mPlugin.Process(mInPointers.data(), mOutPointers.data(), kFrames);
    benchmark::DoNotOptimize(mOut[0][0]);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

 private:
  vst2::Vst2Plugin& mPlugin;
  std::vector<std::vector<double>> mIn, mOut;
  std::vector<const double*> mInPointers;
  std::vector<double*> mOutPointers;
};

// A module's or a band's on switch: two values, named "... Off/On" or "Enable ...", or shown "off"
// and "on"; or a band's "Active ..." menu (its last value the busiest); not one that bypasses,
// solos, mutes, monitors, links, compares settings or oversamples (the factor is a parameter of
// its own). Set to its last value.
bool IsModuleSwitch(const vst2::Vst2Plugin& plugin, int index, const std::string& name) {
  const std::string lower = Lower(name);
  if (Contains(lower, {"bypass", "solo", "mute", "listen", "monitor", "delta", "freeze", "link", "a/b", "os "}) ||
      lower == "ab")
    return false;
  const size_t values = MenuValues(plugin, index).size();
  if (lower.starts_with("active ")) return values >= 2;
  if (values != 2) return false;
  if (Contains(lower, {"off/on"}) || lower.starts_with("enable ")) return true;
  return Contains(plugin.ParameterText(index, 0.0), {"off"}) && Lower(plugin.ParameterText(index, 1.0)) == "on";
}

// The oversampling factors at their largest: every "OS ..." parameter at its last value.
void OversampleMost(vst2::Vst2Plugin& plugin, const std::vector<hosting::ParameterInfo>& parameters) {
  for (int i = 0; i < int(parameters.size()); ++i)
    if (Lower(parameters[size_t(i)].name).starts_with("os ")) plugin.SetParameter(i, 1.0);
}

// The number of switches it turned on.
int SwitchModulesOn(vst2::Vst2Plugin& plugin, const std::vector<hosting::ParameterInfo>& parameters) {
  int switched = 0;
  for (int i = 0; i < int(parameters.size()); ++i) {
    if (!IsModuleSwitch(plugin, i, parameters[size_t(i)].name)) continue;
    plugin.SetParameter(i, 1.0);
    ++switched;
  }
  return switched;
}

void BM_EveryParameterChange(benchmark::State& state) {
  static const std::vector<std::string> files = Files();
  const std::string& path = files[size_t(state.range(0))];
  const double rate = kRates[state.range(1)];
  const std::string product = path.substr(path.find_last_of('/') + 1);
  std::string error;
  std::unique_ptr<vst2::Vst2Module> module = vst2::Vst2Module::Load(path.c_str(), &error);
  std::unique_ptr<vst2::Vst2Plugin> plugin = module ? module->CreateEffect() : nullptr;
  if (!plugin || !plugin->Setup(rate, kFrames, true) || !plugin->SetActive(true)) {
    state.SkipWithError(("the plug-in file did not load: " + error).c_str());
    return;
  }
  const std::vector<hosting::ParameterInfo> parameters = plugin->Parameters();
  const int switched = SwitchModulesOn(*plugin, parameters);
  const bool oversampled = state.range(2) != 0;
  if (oversampled) OversampleMost(*plugin, parameters);
  AudioSide audio(*plugin);
  std::vector<double> plainBlocks;
  for (int b = 0; b < 64; ++b) plainBlocks.push_back(audio.Block());
  const char* only = std::getenv("QF_CHANGE_PARAMETER");
  const int rounds = std::max(1, std::atoi(std::getenv("QF_CHANGE_ROUNDS") ? std::getenv("QF_CHANGE_ROUNDS") : "1"));
  std::vector<Row> rows;
  for (auto _ : state) {
    rows.clear();
    for (int i = 0; i < int(parameters.size()); ++i) {
      const double start = plugin->GetParameter(i);
      Row row{i, parameters[size_t(i)].name};
      std::vector<double> cpu;
      if (only && parameters[size_t(i)].name.find(only) == std::string::npos) continue;
      std::vector<double> values;
      for (int round = 0; round < rounds; ++round) {
        const std::vector<double> series = ChangeValues(*plugin, i);
        values.insert(values.end(), series.begin(), series.end());
      }
      for (double value : values) {
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuMs();
        plugin->SetParameter(i, value);
        cpu.push_back(ThreadCpuMs() - c0);
        row.longestWallMs = std::max(
            row.longestWallMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count());
        row.longestNextBlockMs = std::max(row.longestNextBlockMs, audio.Block());
      }
      row.medianCpuMs = Median(cpu);
      row.longestCpuMs = *std::max_element(cpu.begin(), cpu.end());
      rows.push_back(row);
      plugin->SetParameter(i, start);
      for (int b = 0; b < 2; ++b) plainBlocks.push_back(audio.Block());
    }
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.longestCpuMs > b.longestCpuMs; });
  int over = 0;
  for (const Row& r : rows) {
    over += r.longestCpuMs > kGoalMs;
    std::printf("%-14s %6.0f Hz  %4d %-28s median %.4f  longest %.4f ms cpu  %.4f wall  next block %.3f\n",
                (product + (oversampled ? "@OS" : "")).c_str(), rate, r.index, r.name.c_str(), r.medianCpuMs, r.longestCpuMs, r.longestWallMs,
                r.longestNextBlockMs);
  }
  std::fflush(stdout);
  state.SetLabel(product);
  state.counters["parameters"] = double(rows.size());
  state.counters["switched_on"] = switched;
  state.counters["over_0.1ms"] = over;
  state.counters["worst_longest_cpu_ms"] = rows.empty() ? 0.0 : rows.front().longestCpuMs;
  double worstMedian = 0;
  for (const Row& r : rows) worstMedian = std::max(worstMedian, r.medianCpuMs);
  state.counters["worst_median_cpu_ms"] = worstMedian;
  state.counters["median_block_ms"] = Median(plainBlocks);
}

// One benchmark a file, named by it (--benchmark_filter=Brivant), at each rate.
const bool kRegistered = [] {
  const std::vector<std::string> files = Files();
  for (int f = 0; f < int(files.size()); ++f) {
    const std::string& path = files[size_t(f)];
    const std::string name = "ParameterChanges/" + path.substr(path.find_last_of('/') + 1);
    benchmark::RegisterBenchmark(name.c_str(), BM_EveryParameterChange)
        ->ArgNames({"file", "rate", "os"})
        ->ArgsProduct({{f}, {0, 1}, {0, 1}})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
