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

#include "bench/LspEqualiser.h"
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

}  // namespace

BENCHMARK_CAPTURE(BM_Pellinor, ZeroLatency, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pellinor, LinearPhaseHigh, 5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  bench::RegisterLspEqualiser(kBandsTimed, kFrames, kRate, kBlock, true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
