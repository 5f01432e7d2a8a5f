// Stalvik's VST2 file beside LSP's gate, parametric equaliser x16 and compressor (stereo, Debian
// lsp-plugins-vst) in series, all through our VST2 host side in one run: 48 kHz stereo
// programme-like noise, 32-bit blocks of 512. Stalvik at its defaults, and with gate, seven bands,
// compressor and saturation acting at 1x and at 2x; the LSP series with the same seven filters,
// its analyser off, the gate and the compressor at Stalvik's settings. Real-time factor = the
// "realtime" counter; at the end the ratio LSP series / Stalvik (above 1: Stalvik costs less) of
// the medians of five runs each, taken in turns. QF_LSP_FOLDER overrides the LSP folder; a
// missing file leaves the series out.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/LspStripPeers.h"
#include "bench/Vst2FileTiming.h"
#include "products/Stalvik/StalvikParameters.h"

namespace {

using namespace stalvik;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;  // about one second
constexpr char kCounter[] = "realtime";

enum Setting { kDefaults, kActing, kActingOversampled };

// The acting settings in plain units, as Stalvik's parameters take them.
const std::pair<int, double> kActingSettings[] = {
    {kGate_offon, 1},      {kGate_thres, -40},     {kGate_attack, 5},     {kGate_release, 100},
    {kFilterHP_offon, 1},  {kFilterHP_freq, 80},   {kFilterHP_slope, 1},  {kFilterLP_offon, 1},
    {kFilterLP_freq, 9000}, {kFilterLP_slope, 1},  {kFilterHF_offon, 1},  {kFilterHF_gain, 4},
    {kFilterHMF_offon, 1}, {kFilterHMF_gain, -5},  {kFilterMF_offon, 1},  {kFilterMF_gain, 6},
    {kFilterLMF_offon, 1}, {kFilterLMF_gain, -3},  {kFilterLF_offon, 1},  {kFilterLF_gain, 5},
    {kComp_offon, 1},      {kComp_thres, -20},     {kComp_ratio, 4},      {kComp_attack, 10},
    {kComp_release, 0.1},  {kSat_val, 60},
};

// Programme-like stereo: noise under an envelope that crosses the gate's and the compressor's
// thresholds several times a second.
void Input(std::vector<float> (&in)[2]) {
  uint32_t seed = 1;
  for (int c = 0; c < 2; ++c) {
    in[c].resize(kFrames);
    for (int n = 0; n < kFrames; ++n) {
      seed = seed * 1664525u + 1013904223u;
      const double noise = (int(seed >> 9) - (1 << 22)) / double(1 << 23);
      const double envelope = 0.5 + 0.49 * std::sin(2 * 3.141592653589793 * 3 * n / kRate);
      in[c][size_t(n)] = float(envelope * envelope * noise);
    }
  }
}

void Realtime(benchmark::State& state) {
  state.counters[kCounter] = benchmark::Counter(double(kFrames) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Stalvik(benchmark::State& state) {
  std::vector<float> in[2];
  Input(in);
  std::vector<std::pair<int, double>> settings;
  if (state.range(0) != kDefaults) {
    // Normalised as a host sends them: through the parameter's mapping, read from the file.
    std::string error;
    if (!bench::NormalisedByText(QF_STALVIK_VST2, {std::begin(kActingSettings), std::end(kActingSettings)}, settings,
                                 error)) {
      state.SkipWithError(("cannot load Stalvik: " + error).c_str());
      return;
    }
    if (state.range(0) == kActingOversampled) settings.push_back({kos_mode, 1.0});
  }
  bench::TimeVst2File(state, QF_STALVIK_VST2, kRate, kBlock, in, settings);
  Realtime(state);
}

void BM_LspGateEqualiserCompressor(benchmark::State& state, const std::string& folder) {
  std::vector<float> in[2];
  Input(in);
  bench::TimeVst2Series(state,
                        {{folder + "/gate-stereo.so", {}, bench::kLspStripGate},
                         {folder + "/para-equalizer-x16-stereo.so", {}, bench::LspStripEqualiser()},
                         {folder + "/compressor-stereo.so", {}, bench::kLspStripCompressor}},
                        kRate, kBlock, in);
  Realtime(state);
}

}  // namespace

BENCHMARK(BM_Stalvik)->ArgName("setting")->DenseRange(kDefaults, kActingOversampled)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const std::string lsp = bench::LspFolder();
  bool haveLsp = true;
  for (const char* file : {"gate-stereo.so", "para-equalizer-x16-stereo.so", "compressor-stereo.so"})
    haveLsp &= std::filesystem::exists(lsp + "/" + file);
  if (haveLsp)
    benchmark::RegisterBenchmark("BM_LspGateEqualiserCompressor", BM_LspGateEqualiserCompressor, lsp)
        ->Unit(benchmark::kMillisecond);
  else
    std::printf("LSP's gate, parametric equaliser x16 or compressor not found in %s: left out\n", lsp.c_str());
  // Five runs of each, Stalvik's and the series' taking turns, and the ratio of their medians.
  bench::CounterKeepingReporter reporter(kCounter);
  if (!bench::RunInTurns(argc, argv, reporter)) return 1;
  const auto peer = reporter.kept.find("BM_LspGateEqualiserCompressor");
  if (peer == reporter.kept.end() || peer->second <= 0) return 0;
  for (const char* name : {"BM_Stalvik/setting:1", "BM_Stalvik/setting:2"}) {
    const auto ours = reporter.kept.find(name);
    if (ours == reporter.kept.end()) continue;
    std::printf("%s %.0fx real time, LSP series %.0fx: Stalvik / LSP speed = %.2f (%s)\n", name, ours->second,
                peer->second, ours->second / peer->second,
                ours->second > peer->second ? "Stalvik costs less" : "Stalvik costs more");
  }
  return 0;
}
