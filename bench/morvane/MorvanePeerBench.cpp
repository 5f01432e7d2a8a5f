// Morvane's VST2 file beside LSP's stereo multiband compressor at its defaults (Debian
// lsp-plugins-vst; QF_LSP_MB_COMPRESSOR overrides its path), both through our VST2 host side in
// one run: 48 kHz stereo noise, 32-bit blocks of 512. Morvane at its defaults, with twelve active
// +6 dB peaks at their default frequencies, at its 2x oversampled default, and with the twelve
// peaks on a signal that fades into silence (the cost must not climb as it fades). Real-time
// factor = the "realtime" counter; the peer is left out with a message when its file is missing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/Vst2FileTiming.h"
#include "products/Morvane/MorvaneParameters.h"

namespace {

using namespace morvane;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;  // about one second
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/mb-compressor-stereo.so";

enum Setting { kDefaults, kTwelvePeaks, kOversampled, kTwelvePeaksFading };

std::vector<std::pair<int, double>> Settings(int setting) {
  std::vector<std::pair<int, double>> values;
  if (setting == kOversampled) values.push_back({kOsMode, 0.5});  // "2x"
  if (setting == kTwelvePeaks || setting == kTwelvePeaksFading) {
    for (int b = 0; b < kBands; ++b) {
      values.push_back({BandParam(b, kFilterGain), (6.0 + 48.0) / 78.0});
      values.push_back({BandParam(b, kFilterActive), 1.0});
    }
  }
  return values;
}

// Noise at half scale; fading, it falls by 60 dB every 0.2 s, into silence within the second.
void Input(bool fading, std::vector<float> (&in)[2]) {
  bench::HalfScaleNoise(in, kFrames);
  if (!fading) return;
  for (auto& channel : in)
    for (int n = 0; n < kFrames; ++n) channel[size_t(n)] *= float(std::pow(10.0, -3.0 * n / (0.2 * kRate)));
}

void BM_Morvane(benchmark::State& state) {
  std::vector<float> in[2];
  Input(state.range(0) == kTwelvePeaksFading, in);
  bench::TimeVst2File(state, QF_MORVANE_VST2, kRate, kBlock, in, Settings(int(state.range(0))));
  bench::CountRealtime(state, kFrames, kRate);
}

void BM_LspMultibandCompressor(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  Input(false, in);
  bench::TimeVst2File(state, path, kRate, kBlock, in, {});
  bench::CountRealtime(state, kFrames, kRate);
}

}  // namespace

BENCHMARK(BM_Morvane)->ArgName("setting")->DenseRange(kDefaults, kTwelvePeaksFading)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunBesidePeerFile(argc, argv, "QF_LSP_MB_COMPRESSOR", kLspDefault, "BM_LspMultibandCompressor", BM_LspMultibandCompressor);
}
