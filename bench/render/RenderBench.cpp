// The renderer on a one-minute stereo file at 48 kHz in blocks of 512: Morvane's own processing
// of the samples (the product on the recording wrapper, no host), the render through each plug-in
// file without files, reading and writing the file alone, and the whole command (which also
// measures the loudness of input and output). At the end it prints what reading, writing and
// hosting add to the plug-in's own time, per format, from the fastest run of each (the least
// disturbed by other work on the machine).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "app/render/DemoSignal.h"
#include "app/render/Loudness.h"
#include "app/render/PluginFile.h"
#include "app/render/RenderCommand.h"
#include "app/render/Renderer.h"
#include "products/Morvane/Morvane.h"

namespace {

constexpr int kBlock = 512;

const render::SoundFile& Minute() {
  static const render::SoundFile file = render::MakeDemoSignal(48000.0, 60.0);
  return file;
}

const std::string& MinutePath() {
  static const std::string path = [] {
    std::string p = "/tmp/qf-bench-render-" + std::to_string(getpid()) + ".wav";
    std::string error;
    render::WriteSoundFile(p, Minute(), &error);
    return p;
  }();
  return path;
}

const char* PluginFile(int64_t which) { return which == 0 ? QF_MORVANE_VST3 : QF_MORVANE_VST2; }

void BM_ProductItself(benchmark::State& state) {
  const render::SoundFile& input = Minute();
  Morvane product(nullptr);
  product.hostOffline = true;
  product.RecordingWrapper::Setup(input.sampleRate, kBlock);
  product.SetActive(true);
  std::vector<std::vector<float>> in(4, std::vector<float>(kBlock)), out(2, std::vector<float>(kBlock));
  float* ins[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  float* outs[2] = {out[0].data(), out[1].data()};
  for (auto _ : state) {
    for (long done = 0; done < input.Frames(); done += kBlock) {
      const int n = static_cast<int>(std::min<long>(kBlock, input.Frames() - done));
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i) in[c][i] = static_cast<float>(input.channels[c][done + i]);
      product.ProcessFloatBlock(ins, 4, outs, 2, n);
    }
    benchmark::DoNotOptimize(out[0][0]);
  }
}
BENCHMARK(BM_ProductItself)->Unit(benchmark::kMillisecond);

void BM_RenderThroughPluginFile(benchmark::State& state) {
  std::string error;
  auto module = render::LoadPluginFile(PluginFile(state.range(0)), &error);
  auto plugin = module->CreateInstance();
  render::RenderOptions options;
  options.blockFrames = kBlock;
  render::PrepareForRender(*plugin, 48000.0, options);
  render::SoundFile output;
  for (auto _ : state) render::Render(*plugin, Minute(), nullptr, options, &output, &error);
  state.SetLabel(state.range(0) == 0 ? "VST3" : "VST2");
}
BENCHMARK(BM_RenderThroughPluginFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadAndWriteTheFile(benchmark::State& state) {
  const std::string out = MinutePath() + ".out.wav";
  for (auto _ : state) {
    render::SoundFile file;
    std::string error;
    render::ReadSoundFile(MinutePath(), &file, &error);
    render::WriteSoundFile(out, file, &error);
  }
  std::remove(out.c_str());
}
BENCHMARK(BM_ReadAndWriteTheFile)->Unit(benchmark::kMillisecond);

void BM_MeasureLoudness(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(render::MeasureLoudness(Minute()));
}
BENCHMARK(BM_MeasureLoudness)->Unit(benchmark::kMillisecond);

void BM_WholeCommand(benchmark::State& state) {
  const std::string out = MinutePath() + ".out.wav";
  std::ostringstream log;
  for (auto _ : state) render::RunRenderCommand({PluginFile(state.range(0)), MinutePath(), out}, log, log);
  std::remove(out.c_str());
  state.SetLabel(state.range(0) == 0 ? "VST3" : "VST2");
}
BENCHMARK(BM_WholeCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The console report, keeping the fastest CPU time of each benchmark for the summary.
class OverheadReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
        const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        auto [at, added] = fastest.emplace(run.benchmark_name(), seconds);
        if (!added) at->second = std::min(at->second, seconds);
      }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintOverheads(std::ostream& out) const {
    const auto itself = fastest.find("BM_ProductItself");
    const auto files = fastest.find("BM_ReadAndWriteTheFile");
    if (itself == fastest.end()) return;
    const double own = itself->second;
    auto percent = [own](double added) { return 100.0 * added / own; };
    char line[200];
    std::snprintf(line, sizeof line, "\nThe plug-in's own processing: %.1f ms (CPU)\n", own * 1e3);
    out << line;
    const double io = files == fastest.end() ? -1.0 : files->second;
    if (io >= 0.0) {
      std::snprintf(line, sizeof line, "Reading and writing the file: %+.1f %%\n", percent(io));
      out << line;
    }
    for (const auto& [format, name] : {std::pair{"VST3", "BM_RenderThroughPluginFile/0"},
                                      std::pair{"VST2", "BM_RenderThroughPluginFile/1"}}) {
      const auto render = fastest.find(name);
      if (render == fastest.end()) continue;
      const double hosting = render->second - own;
      std::snprintf(line, sizeof line, "%s: hosting %+.1f %%", format, percent(hosting));
      out << line;
      if (io >= 0.0) {
        std::snprintf(line, sizeof line, ", reading + writing + hosting %+.1f %% (goal: below 10 %%)",
                      percent(hosting + io));
        out << line;
      }
      out << "\n";
    }
  }

 private:
  std::map<std::string, double> fastest;
};

}  // namespace

int main(int argc, char** argv) {
  // On a shared machine one run of each can land on a busy moment: by default each runs five
  // times, interleaved with the others, and the summary takes the fastest. Flags given override.
  std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                          const_cast<char*>("--benchmark_enable_random_interleaving=true")};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  OverheadReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintOverheads(std::cout);
  std::remove(MinutePath().c_str());
  return 0;
}
