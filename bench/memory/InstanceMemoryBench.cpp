// The memory one instance of each product takes as a host runs it, through its VST3 file: at
// 48 kHz without oversampling, and at 192 kHz at 4x (Stalvik's largest factor, 2x; Halvora and
// Tiverin have none; Drevik's goes on to 16x). Each case runs in a process of its own, so that no case
// reuses memory another freed: the file is loaded, then instances are made one after another,
// each set up for blocks of 512, activated and run for a second of noise (which touches every
// buffer it uses). first_instance_MB is the resident memory the file took, loaded with its
// first instance (its code, what it sets up once per process, such as the decoded skin images,
// and the instance), further_instance_MB the mean of what each of the next three added.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/vst3/host/Vst3Module.h"

namespace {

struct Product {
  const char* name;
  const char* bundle;
  const char* oversampling;  // the factor's parameter, null for none
  double at4x = 1.0;         // its normalised value for 4x (or the largest factor below)
};

const Product kProducts[] = {
    {"Morvane", QF_MORVANE_VST3, "OS Mode"},       {"Halvora", QF_HALVORA_VST3, nullptr},
    {"Stalvik", QF_STALVIK_VST3, "OS Off/On"},     {"Pellinor", QF_PELLINOR_VST3, "OS Mode"},
    {"Vardune", QF_VARDUNE_VST3, "OS Mode"},       {"Brivant", QF_BRIVANT_VST3, "OS Off/2x/4x"},
    {"Drevik", QF_DREVIK_VST3, "OS Mode", 0.5},    {"Tiverin", QF_TIVERIN_VST3, nullptr},
};

constexpr int kFurther = 3;
constexpr int kBlock = 512;

double ResidentMb() {
  long pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0.0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// An instance as a host runs it; null when the file refuses a step.
std::unique_ptr<hosting::HostedPlugin> RunInstance(hosting::HostedModule& module, const Product& product, double rate,
                                                   bool oversampled) {
  std::unique_ptr<hosting::HostedPlugin> plugin = module.CreateInstance();
  if (!plugin || !plugin->Setup(rate, kBlock, false)) return nullptr;
  if (oversampled && product.oversampling) {
    const std::vector<hosting::ParameterInfo> parameters = plugin->Parameters();
    int index = -1;
    for (int i = 0; i < int(parameters.size()); ++i)
      if (parameters[size_t(i)].name == product.oversampling) index = i;
    if (index < 0 || !plugin->SetParameter(index, product.at4x)) return nullptr;
  }
  if (!plugin->SetActive(true)) return nullptr;
  std::mt19937 random(3);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  std::vector<std::vector<double>> in(size_t(plugin->NumInputs()), std::vector<double>(kBlock));
  std::vector<std::vector<double>> out(size_t(plugin->NumOutputs()), std::vector<double>(kBlock));
  std::vector<const double*> ip;
  std::vector<double*> op;
  for (auto& channel : in) ip.push_back(channel.data());
  for (auto& channel : out) op.push_back(channel.data());
  for (int done = 0; done < int(rate); done += kBlock) {
    for (auto& channel : in)
      for (double& v : channel) v = noise(random);
    if (!plugin->Process(ip.data(), op.data(), kBlock)) return nullptr;
  }
  return plugin;
}

struct Measured {
  double firstMb = -1.0, furtherMb = -1.0;
};

// In the child: loads the file, runs the instances, writes what they took.
Measured MeasureHere(const Product& product, double rate, bool oversampled) {
  Measured measured;
  const double before = ResidentMb();
  std::unique_ptr<vst3host::Vst3Module> module = vst3host::Vst3Module::Load(product.bundle);
  if (!module) return measured;
  std::vector<std::unique_ptr<hosting::HostedPlugin>> instances;
  instances.push_back(RunInstance(*module, product, rate, oversampled));
  const double first = ResidentMb();
  for (int i = 0; i < kFurther; ++i) instances.push_back(RunInstance(*module, product, rate, oversampled));
  const double all = ResidentMb();
  for (const auto& instance : instances)
    if (!instance) return measured;
  measured.firstMb = first - before;
  measured.furtherMb = (all - first) / kFurther;
  instances.clear();
  return measured;
}

Measured MeasureApart(const Product& product, double rate, bool oversampled) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const Measured measured = MeasureHere(product, rate, oversampled);
    const ssize_t written = write(channel[1], &measured, sizeof measured);
    _exit(written == ssize_t(sizeof measured) ? 0 : 1);
  }
  close(channel[1]);
  Measured measured;
  if (child < 0 || read(channel[0], &measured, sizeof measured) != ssize_t(sizeof measured)) measured = {};
  close(channel[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return measured;
}

// range(0): the product; range(1): 0 at 48 kHz, 1 at 192 kHz at 4x.
void BM_InstanceMemory(benchmark::State& state) {
  const Product& product = kProducts[state.range(0)];
  const bool oversampled = state.range(1) != 0;
  Measured measured;
  for (auto _ : state) measured = MeasureApart(product, oversampled ? 192000.0 : 48000.0, oversampled);
  if (measured.firstMb < 0) {
    state.SkipWithError("the plug-in file did not run");
    return;
  }
  state.SetLabel(std::string(product.name) + (!oversampled ? " 48 kHz" : product.oversampling ? " 192 kHz, 4x" : " 192 kHz"));
  state.counters["first_instance_MB"] = measured.firstMb;
  state.counters["further_instance_MB"] = measured.furtherMb;
}

BENCHMARK(BM_InstanceMemory)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kProducts)) - 1, 1), {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
