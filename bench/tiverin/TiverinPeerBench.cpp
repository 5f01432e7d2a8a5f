// Tiverin's VST2 file beside LSP's stereo crossover (Debian lsp-plugins-vst; QF_LSP_CROSSOVER
// overrides its path), both through our VST2 host side in one run: 48 kHz stereo noise at half
// scale, 32-bit blocks of 512, one core. Both split at 200, 700, 2500 and 8000 Hz with 48 dB per
// octave (LSP's LR8) and the middle band soloed, LSP's analysers off. Real-time factor = the
// "realtime" counter; five runs of each, taking turns, then the ratio of their medians. The peer
// is left out with a message when its file is missing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/Vst2FileTiming.h"
#include "products/Tiverin/TiverinParameters.h"

namespace {

using namespace tiverin;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;  // about one second
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/crossover-stereo.so";
constexpr char kCounter[] = "realtime";
constexpr double kSplits[4] = {200, 700, 2500, 8000};

void BM_Tiverin(benchmark::State& state) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  std::vector<std::pair<int, double>> settings = {{kFilterSlope, 1.0}, {kMFSolo, 1.0}};
  for (int k = 0; k < 4; ++k) settings.push_back({kXOver1Freq + k, std::sqrt((kSplits[k] - 10) / 21990)});
  bench::TimeVst2File(state, QF_TIVERIN_VST2, kRate, kBlock, in, settings);
  bench::CountRealtime(state, kFrames, kRate);
}

// LSP's split k: slope at 12 + 2k (LR8 0.5, off 0), frequency at 13 + 2k (10 Hz to 20 kHz,
// logarithmic); band 2's solo at 38; the analyser's inputs and outputs (8 to 11) and its filter
// display (6) off.
void BM_LspCrossover(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  std::vector<std::pair<int, double>> settings = {{6, 0.0}, {8, 0.0}, {9, 0.0}, {10, 0.0}, {11, 0.0}, {38, 1.0}};
  for (int k = 0; k < 7; ++k) {
    settings.push_back({12 + 2 * k, k < 4 ? 0.5 : 0.0});
    if (k < 4) settings.push_back({13 + 2 * k, std::log(kSplits[k] / 10) / std::log(2000.0)});
  }
  bench::TimeVst2File(state, path, kRate, kBlock, in, settings);
  bench::CountRealtime(state, kFrames, kRate);
}

}  // namespace

BENCHMARK(BM_Tiverin)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const char* overridePath = std::getenv("QF_LSP_CROSSOVER");
  const std::string lsp = overridePath ? overridePath : kLspDefault;
  if (std::filesystem::exists(lsp))
    benchmark::RegisterBenchmark("BM_LspCrossover", BM_LspCrossover, lsp)->Unit(benchmark::kMillisecond);
  else
    std::printf("LSP's crossover not found at %s: left out\n", lsp.c_str());
  bench::CounterKeepingReporter reporter(kCounter);
  if (!bench::RunInTurns(argc, argv, reporter)) return 1;
  const auto peer = reporter.kept.find("BM_LspCrossover"), ours = reporter.kept.find("BM_Tiverin");
  if (peer == reporter.kept.end() || ours == reporter.kept.end() || peer->second <= 0) return 0;
  std::printf("Tiverin %.0fx real time, LSP's crossover %.0fx: Tiverin / LSP speed = %.2f (%s)\n", ours->second,
              peer->second, ours->second / peer->second,
              ours->second > peer->second ? "Tiverin costs less" : "Tiverin costs more");
  return 0;
}
