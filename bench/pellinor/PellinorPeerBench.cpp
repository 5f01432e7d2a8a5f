// Pellinor's VST2 file beside LSP's stereo parametric equaliser x16 (Debian lsp-plugins-vst;
// QF_LSP_FOLDER overrides its folder), both through our VST2 host side in one run: 48 kHz stereo
// noise, 32-bit blocks of 512, twelve bell bands at +6 dB, analysers and meters off in both.
// "Zero Latency" against LSP's IIR mode, "LinearPhase High" against its FIR mode. Real-time
// factor = the "realtime" counter; the peer is left out with a message when its file is missing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/Vst2FileTiming.h"
#include "products/Pellinor/PellinorParameters.h"

namespace {

using namespace pellinor;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;  // about one second
constexpr int kBandsTimed = 12;
constexpr double kSettleS = 6.0;

// Normalised values: "A - Peak" bands at +6 dB ((6 + 48) / 96), "Hold" on (no analyser input),
// "Main Meter Channel Mode" "Off".
void BM_Pellinor(benchmark::State& state, int filterMode) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  std::vector<std::pair<int, double>> settings{
      {kFilterMode, filterMode / 6.0}, {kHold, 1.0}, {kMainMeterChannelMode, 1.0}, {kPostFilterSpectrum, 0.0}};
  for (int b = 0; b < kBandsTimed; ++b) {
    settings.push_back({BandParam(b, kFilterType), 0.0});
    settings.push_back({BandParam(b, kFilterGain), 54.0 / 96.0});
    settings.push_back({BandParam(b, kFilterActive), 1.0});
  }
  // The bands glide to their new values over seconds: timed once they are there.
  bench::TimeVst2File(state, QF_PELLINOR_VST2, kRate, kBlock, in, settings, {}, int(kSettleS * kRate));
  bench::CountRealtime(state, kFrames, kRate);
}

// LSP's bands: nine parameters each from index 13 (type, then gain at +5); "Bell" 0.125, +6 dB
// (6 + 36) / 72; mode 3: IIR 0, FIR 0.35; its analyser ("fft", 4) off by default.
void BM_Lsp(benchmark::State& state, const std::string& path, double mode) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  std::vector<std::pair<int, double>> settings{{3, mode}, {4, 0.0}};
  for (int b = 0; b < kBandsTimed; ++b) {
    settings.push_back({13 + 9 * b, 0.125});
    settings.push_back({19 + 9 * b, 42.0 / 72.0});
  }
  bench::TimeVst2File(state, path, kRate, kBlock, in, settings);
  bench::CountRealtime(state, kFrames, kRate);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Pellinor, ZeroLatency, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pellinor, LinearPhaseHigh, 5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const char* overrideFolder = std::getenv("QF_LSP_FOLDER");
  const std::filesystem::path folder = overrideFolder ? overrideFolder : "/usr/lib/vst/lsp-plugins";
  const std::filesystem::path peer = folder / "para-equalizer-x16-stereo.so";
  if (std::filesystem::exists(peer)) {
    benchmark::RegisterBenchmark("BM_LspEqualiserX16/IIR", BM_Lsp, peer.string(), 0.0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LspEqualiserX16/FIR", BM_Lsp, peer.string(), 0.35)->Unit(benchmark::kMillisecond);
  } else {
    std::printf("LSP's equaliser not found in %s: left out\n", folder.c_str());
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
