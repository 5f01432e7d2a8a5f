// Drevik's audio path (the product made as a host makes it) on 48 kHz stereo noise at half scale
// in blocks of 512, limiting as its first factory preset does (+6 dB into -0.1 dBFS, the long
// look-ahead), at every "OS Mode" with "Auto Release" off and on; beside it LSP's stereo limiter
// (Debian lsp-plugins-vst) through our VST2 host side, without oversampling and at its highest,
// +6 dB into -0.1 dB with 10 ms of look-ahead. Real-time factor = the "realtime" counter; at the
// end Drevik's factor over LSP's (above 1: Drevik costs less) from the medians of five runs
// each, taken in turns. QF_LSP_LIMITER names another LSP file. Also what one instance adds to the
// process's memory (the same at every rate: the buffers follow the block size and the factors).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ProductBench.h"
#include "bench/Vst2FileTiming.h"
#include "products/Drevik/Drevik.h"

namespace {

using namespace drevik;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/limiter-stereo.so";
constexpr char kCounter[] = "realtime";

void BM_Drevik(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Drevik>("qf-drevik-bench-XXXXXX", kRate, kBlock);
  auto set = [&](int index, double plain) {
    plugin->SetParameterFromHost(index, plugin->ParameterAt(index)->PlainToNormalized(plain));
  };
  set(kGain, 6);
  set(kCeiling, -0.1);
  set(kLookAhead, 1);
  set(kChLink, 0);
  set(kOsMode, double(state.range(0)));
  set(kAutoRelease, double(state.range(1)));
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
}

// LSP's parameters by index: "g_in" (1), "th" (8), "lk" (11) by their displays, "ovs" (14) by its
// ends.
void BM_LspLimiter(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  const double ovs = double(state.range(0));
  bench::TimeVst2File(state, path, kRate, kBlock, in, {{14, ovs}}, {{"g_in", "6"}, {"th", "-0.1"}, {"lk", "10"}});
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
}

// The process's resident memory in bytes; 0 when unknown.
double ResidentBytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0;
  long size = 0, resident = 0;
  const bool read = std::fscanf(file, "%ld %ld", &size, &resident) == 2;
  std::fclose(file);
  return read ? double(resident) * double(sysconf(_SC_PAGESIZE)) : 0;
}

// What one more instance set up at 48 kHz (every chain built, its editor made but closed) adds to
// the resident memory, after 0.1 s of audio at 16x; measured by the first run (later ones reuse
// memory freed before them).
void BM_DrevikInstanceMemory(benchmark::State& state) {
  const double rate = kRate;
  static double kept = -1;
  auto first = bench::MakeProduct<Drevik>("qf-drevik-bench-XXXXXX", rate, kBlock);
  for (auto _ : state) {
    const double before = ResidentBytes();
    auto plugin = bench::MakeProduct<Drevik>("qf-drevik-bench-XXXXXX", rate, kBlock);
    plugin->SetParameterFromHost(kOsMode, 1.0);
    std::vector<double> in(kBlock, 0.1), out0(kBlock), out1(kBlock);
    double* ip[2] = {in.data(), in.data()};
    double* op[2] = {out0.data(), out1.data()};
    for (int b = 0; b < int(rate / 10 / kBlock); ++b) plugin->ProcessDoubleBlock(ip, 2, op, 2, kBlock);
    if (kept < 0) kept = (ResidentBytes() - before) / 1e6;
    state.counters["instance MB"] = kept;
  }
}

}  // namespace

BENCHMARK(BM_DrevikInstanceMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drevik)->ArgNames({"os_mode", "auto_release"})->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv) {
  const char* overridePath = std::getenv("QF_LSP_LIMITER");
  const std::string lsp = overridePath ? overridePath : kLspDefault;
  const bool haveLsp = std::filesystem::exists(lsp);
  if (haveLsp)
    benchmark::RegisterBenchmark("BM_LspLimiter", BM_LspLimiter, lsp)
        ->ArgName("ovs_highest")
        ->DenseRange(0, 1)
        ->Unit(benchmark::kMillisecond);
  else
    std::printf("LSP's stereo limiter not found at %s: left out\n", lsp.c_str());
  bench::CounterKeepingReporter reporter(kCounter);
  if (!bench::RunInTurns(argc, argv, reporter)) return 1;
  const struct {
    const char* ours;
    const char* peer;
  } kPairs[] = {{"BM_Drevik/os_mode:0/auto_release:0", "BM_LspLimiter/ovs_highest:0"},
                {"BM_Drevik/os_mode:4/auto_release:0", "BM_LspLimiter/ovs_highest:1"}};
  for (const auto& pair : kPairs) {
    const auto ours = reporter.kept.find(pair.ours), peer = reporter.kept.find(pair.peer);
    if (ours == reporter.kept.end() || peer == reporter.kept.end() || peer->second <= 0) continue;
    std::printf("%s %.0fx real time, %s %.0fx: Drevik / LSP speed = %.2f\n", pair.ours, ours->second, pair.peer,
                peer->second, ours->second / peer->second);
  }
  return 0;
}
