#pragma once
// For the benchmarks that time a product's audio path: the plug-in made as a host makes it, with
// an application-data folder of the process's own (its constructor reads the default preset and
// the user presets from there), and stereo noise at half scale run through it block by block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/core/ProductFactory.h"
#include "framework/core/testing/ProductPtr.h"
#include "framework/formats/FxWrapper.h"

namespace bench {

// folderPattern names the data folder, ending in "XXXXXX"; the first call makes it.
template <class Product>
ProductPtr<Product> MakeProduct(const char* folderPattern, double rate, int block) {
  static const std::string folder = [folderPattern] {
    std::string pattern = (std::filesystem::temp_directory_path() / folderPattern).string();
    return std::string(mkdtemp(pattern.data()) ? pattern : "/tmp") + "/";
  }();
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  ProductPtr<Product> plugin(static_cast<Product*>(CreatePlugin(nullptr)));
  plugin->IFxWrapper::Setup(rate, block);
  return plugin;
}

// Each iteration runs the same blocks of noise; the "realtime" counter is seconds of audio per
// second.
inline void TimeAudioPath(benchmark::State& state, IFxWrapper& plugin, double rate, int block, int blocks) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  std::vector<std::vector<double>> in(2, std::vector<double>(size_t(block) * blocks)), out(2, std::vector<double>(block));
  for (auto& channel : in)
    for (double& v : channel) v = uniform(random);
  double* ip[2];
  double* op[2] = {out[0].data(), out[1].data()};
  for (auto _ : state) {
    for (int b = 0; b < blocks; ++b) {
      for (int c = 0; c < 2; ++c) ip[c] = in[size_t(c)].data() + size_t(b) * block;
      plugin.ProcessDoubleBlock(ip, 2, op, 2, block);
    }
    benchmark::DoNotOptimize(out[0][0]);
  }
  const int64_t frames = int64_t(state.iterations()) * block * blocks;
  state.SetItemsProcessed(frames);
  state.counters["realtime"] = benchmark::Counter(double(frames) / rate, benchmark::Counter::kIsRate);
}

}  // namespace bench
