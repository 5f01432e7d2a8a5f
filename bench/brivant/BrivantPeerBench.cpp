// Brivant's VST2 file with EQ1 (five bands and the high-pass), Gate1, Comp1 and Limit1 acting,
// beside LSP's stereo parametric equaliser x16, gate, compressor and limiter in series at their
// defaults (Debian lsp-plugins-vst; QF_LSP_FOLDER overrides their folder), all through our VST2
// host side in one run: 48 kHz stereo noise, 32-bit blocks of 512, no oversampling. Real-time
// factor = the "realtime" counter; at the end the ratio Brivant / LSP series (above 1: Brivant
// costs less) of the medians of five runs each, taken in turns. The peers are left out with a
// message when a file is missing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/Vst2FileTiming.h"
#include "products/Brivant/BrivantModules.h"

namespace {

using namespace brivant;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;  // about one second
constexpr const char* kPeers[] = {"para-equalizer-x16-stereo.so", "gate-stereo.so", "compressor-stereo.so",
                                  "limiter-stereo.so"};

void BM_Brivant(benchmark::State& state) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  // Normalised values: every on switch and the five bands at +4 dB ((4 + 18) / 36).
  std::vector<std::pair<int, double>> settings{{kFilter0HP_offon, 1}, {kGate0_offon, 1}, {kComp0_offon, 1},
                                               {kLimit0_offon, 1}};
  for (const EqBandParams& band : kEqBandParams) {
    settings.push_back({band.gain, 22.0 / 36.0});
    settings.push_back({band.offOn, 1});
  }
  bench::TimeVst2Series(state, {{QF_BRIVANT_VST2, settings}}, kRate, kBlock, in);
  bench::CountRealtime(state, kFrames, kRate);
}

void BM_LspSeries(benchmark::State& state, const std::vector<bench::Vst2Stage>& series) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  bench::TimeVst2Series(state, series, kRate, kBlock, in);
  bench::CountRealtime(state, kFrames, kRate);
}

}  // namespace

BENCHMARK(BM_Brivant)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const char* overrideFolder = std::getenv("QF_LSP_FOLDER");
  const std::filesystem::path folder = overrideFolder ? overrideFolder : "/usr/lib/vst/lsp-plugins";
  std::vector<bench::Vst2Stage> series;
  for (const char* peer : kPeers)
    if (std::filesystem::exists(folder / peer)) series.push_back({(folder / peer).string(), {}});
  if (series.size() == std::size(kPeers))
    benchmark::RegisterBenchmark("BM_LspEqGateCompressorLimiter", BM_LspSeries, series)->Unit(benchmark::kMillisecond);
  else
    std::printf("LSP's equaliser, gate, compressor or limiter not found in %s: left out\n", folder.c_str());
  bench::CounterKeepingReporter reporter("realtime");
  if (!bench::RunInTurns(argc, argv, reporter)) return 1;
  const auto ours = reporter.kept.find("BM_Brivant"), peer = reporter.kept.find("BM_LspEqGateCompressorLimiter");
  if (ours != reporter.kept.end() && peer != reporter.kept.end() && peer->second > 0)
    std::printf("Brivant %.0fx real time, LSP series %.0fx: Brivant / LSP speed = %.2f (%s)\n", ours->second,
                peer->second, ours->second / peer->second,
                ours->second > peer->second ? "Brivant costs less" : "Brivant costs more");
  return 0;
}
