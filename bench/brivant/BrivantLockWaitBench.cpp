// How long Brivant's audio thread waits for the instance lock while the host changes a setting
// that rebuilds processing objects: "OS Mode" between off and 4x, and "Meter Mode" through its
// five modes at 4x, at 192 kHz, with blocks of 512 frames (bench::TimeChangesWhileAudioRuns).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ProductBench.h"
#include "framework/core/ProductFactory.h"
#include "products/Brivant/Brivant.h"

namespace {

using namespace brivant;

constexpr double kRate = 192000.0;
constexpr int kFrames = 512;

struct Destroy {
  void operator()(Brivant* plugin) const { DestroyPlugin(plugin); }
};

void BM_LockWaitDuringAChange(benchmark::State& state) {
  const int parameter = state.range(0) == 0 ? kOsMode : kMeterMode;
  // The instance's data folder, its own and removed at the end.
  std::string folder = (std::filesystem::temp_directory_path() / "qf-brivant-lock-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  setenv("XDG_DATA_HOME", (folder + "/").c_str(), 1);
  std::unique_ptr<Brivant, Destroy> plugin(static_cast<Brivant*>(CreatePlugin(nullptr)));
  plugin->IFxWrapper::Setup(kRate, kFrames);
  auto set = [&](int index, double plain) {
    plugin->SetParameterFromHost(index, plugin->ParameterAt(index)->PlainToNormalized(plain));
  };
  set(kOsMode, 2);
  bench::TimeChangesWhileAudioRuns(state, *plugin, kFrames, 5, [&](int step) {
    set(parameter, parameter == kOsMode ? (step % 2 == 0 ? 0 : 2) : step % 5);
  });
  state.SetLabel(parameter == kOsMode ? "OS Mode off <-> 4x" : "Meter Mode at 4x");
  plugin.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

BENCHMARK(BM_LockWaitDuringAChange)->ArgName("meterMode")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
