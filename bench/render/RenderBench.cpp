// The renderer on a one-minute stereo file at 48 kHz in blocks of 512: Morvane's own processing
// of the samples (the product on the recording wrapper, no host), the render through each plug-in
// file without files (fed from memory as the product itself is, its output dropped), reading and
// writing the file alone (streamed in the render's blocks), the loudness measurement of one stream,
// loading and starting each plug-in file, and the whole command (which measures the loudness of
// input and output). At the end it prints what reading, writing and hosting add to the plug-in's
// own time, per format, from the fastest run of each (the least disturbed by other work on the
// machine), and as a check the same from the whole command, less what it does besides.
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
#include "app/render/MemoryStream.h"
#include "app/render/PluginFile.h"
#include "app/render/RenderCommand.h"
#include "app/render/Renderer.h"
#include "app/render/SoundFileReader.h"
#include "app/render/SoundFileWriter.h"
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
BENCHMARK(BM_ProductItself)->Iterations(1)->Unit(benchmark::kMillisecond);

// Takes the render's output and keeps nothing, as the product itself keeps nothing of its own.
class DroppingSink : public render::SampleSink {
 public:
  bool Write(const float* const* channels, long) override {
    benchmark::DoNotOptimize(channels[0][0]);
    return true;
  }
  bool Write(const double* const* channels, long) override {
    benchmark::DoNotOptimize(channels[0][0]);
    return true;
  }
};

void BM_RenderThroughPluginFile(benchmark::State& state) {
  std::string error;
  auto module = render::LoadPluginFile(PluginFile(state.range(0)), &error);
  auto plugin = module->CreateInstance();
  render::RenderOptions options;
  options.blockFrames = kBlock;
  render::PrepareForRender(*plugin, 48000.0, options);
  DroppingSink output;
  for (auto _ : state) {
    render::MemorySource input(Minute());
    render::Render(*plugin, input, nullptr, options, output, &error);
  }
  state.SetLabel(state.range(0) == 0 ? "VST3" : "VST2");
}
BENCHMARK(BM_RenderThroughPluginFile)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The file read and written as the command streams it, in the render's blocks of floats.
void BM_ReadAndWriteTheFile(benchmark::State& state) {
  const std::string out = MinutePath() + ".out.wav";
  std::vector<std::vector<float>> block(2, std::vector<float>(kBlock));
  float* channels[2] = {block[0].data(), block[1].data()};
  for (auto _ : state) {
    render::SoundFileReader reader;
    render::SoundFileWriter writer;
    std::string error;
    reader.Open(MinutePath(), &error);
    writer.Open(out, reader.SampleRate(), reader.NumChannels(), reader.Format(), &error);
    for (long got = 0; (got = reader.Read(channels, kBlock)) > 0;) writer.Write(channels, got);
    writer.Commit(&error);
  }
  std::remove(out.c_str());
}
BENCHMARK(BM_ReadAndWriteTheFile)->Iterations(1)->Unit(benchmark::kMillisecond);

// One stream's loudness in the render's blocks; the command measures two, input and output.
void BM_MeasureLoudness(benchmark::State& state) {
  const render::SoundFile& input = Minute();
  std::vector<std::vector<float>> block(2, std::vector<float>(kBlock));
  const float* channels[2] = {block[0].data(), block[1].data()};
  for (auto _ : state) {
    render::LoudnessMeasurement measurement(input.sampleRate, 2);
    for (long done = 0; done < input.Frames(); done += kBlock) {
      const int n = static_cast<int>(std::min<long>(kBlock, input.Frames() - done));
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i) block[c][i] = static_cast<float>(input.channels[c][done + i]);
      measurement.Add(channels, n);
    }
    benchmark::DoNotOptimize(measurement.Figures());
  }
}
BENCHMARK(BM_MeasureLoudness)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the command does before the first block: the plug-in file loaded, an instance made and
// set up. It costs the same for a file of any length.
void BM_StartThePlugin(benchmark::State& state) {
  render::RenderOptions options;
  options.blockFrames = kBlock;
  for (auto _ : state) {
    std::string error;
    auto module = render::LoadPluginFile(PluginFile(state.range(0)), &error);
    auto plugin = module->CreateInstance();
    render::PrepareForRender(*plugin, 48000.0, options);
  }
  state.SetLabel(state.range(0) == 0 ? "VST3" : "VST2");
}
BENCHMARK(BM_StartThePlugin)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WholeCommand(benchmark::State& state) {
  const std::string out = MinutePath() + ".out.wav";
  std::ostringstream log;
  for (auto _ : state) render::RunRenderCommand({PluginFile(state.range(0)), MinutePath(), out}, log, log);
  std::remove(out.c_str());
  state.SetLabel(state.range(0) == 0 ? "VST3" : "VST2");
}
BENCHMARK(BM_WholeCommand)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The console report, keeping the fastest CPU time of each benchmark for the summary.
class OverheadReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
        const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        // By the benchmark and its argument, without the iteration count the name carries.
        const std::string name =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        auto [at, added] = fastest.emplace(name, seconds);
        if (!added) at->second = std::min(at->second, seconds);
      }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintOverheads(std::ostream& out) const {
    const double own = Fastest("BM_ProductItself");
    if (own <= 0.0) return;
    auto percent = [own](double added) { return 100.0 * added / own; };
    char line[240];
    std::snprintf(line, sizeof line, "\nThe plug-in's own processing: %.1f ms (CPU)\n", own * 1e3);
    out << line;
    const double io = Fastest("BM_ReadAndWriteTheFile");
    if (io >= 0.0) {
      std::snprintf(line, sizeof line, "Reading and writing the file: %+.1f %%\n", percent(io));
      out << line;
    }
    const double loudness = Fastest("BM_MeasureLoudness");
    for (const auto& [format, index] : {std::pair{"VST3", "0"}, std::pair{"VST2", "1"}}) {
      const double render = Fastest(std::string("BM_RenderThroughPluginFile/") + index);
      if (render < 0.0) continue;
      const double hosting = render - own;
      std::snprintf(line, sizeof line, "%s: hosting %+.1f %%", format, percent(hosting));
      out << line;
      if (io >= 0.0) {
        std::snprintf(line, sizeof line, ", reading + writing + hosting %+.1f %% (goal: below 10 %%)",
                      percent(hosting + io));
        out << line;
      }
      out << "\n";
      // The whole command, less the loudness of its two streams and the plug-in's start, should
      // add what the parts add; a larger figure here means the parts miss some of its cost.
      const double whole = Fastest(std::string("BM_WholeCommand/") + index);
      const double start = Fastest(std::string("BM_StartThePlugin/") + index);
      if (whole >= 0.0 && start >= 0.0 && loudness >= 0.0) {
        std::snprintf(line, sizeof line,
                      "%s: the whole command %.1f ms: start %.1f ms, loudness 2 x %.1f ms, the rest %+.1f %% over "
                      "the plug-in's own processing\n",
                      format, whole * 1e3, start * 1e3, loudness * 1e3, percent(whole - start - 2 * loudness - own));
        out << line;
      }
    }
  }

 private:
  double Fastest(const std::string& name) const {
    const auto found = fastest.find(name);
    return found == fastest.end() ? -1.0 : found->second;
  }

  std::map<std::string, double> fastest;
};

}  // namespace

int main(int argc, char** argv) {
  // On a shared machine a run can land on a busy moment, and an average of runs holds every
  // such moment it met: by default each benchmark runs once per repetition, fifteen repetitions
  // interleaved with the others', and the summary takes the fastest single run of each. Flags
  // given override.
  std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=15"),
                          const_cast<char*>("--benchmark_enable_random_interleaving=true")};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  // The minute of audio and its file are made before any benchmark is timed.
  MinutePath();
  OverheadReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintOverheads(std::cout);
  std::remove(MinutePath().c_str());
  return 0;
}
