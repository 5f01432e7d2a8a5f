// Brivant's VST2 file beside LSP's stereo gate, parametric equaliser x16, compressor and limiter
// in series (Debian lsp-plugins-vst; QF_LSP_FOLDER overrides their folder), all through our VST2
// host side in one run: 48 kHz stereo noise at half scale, 32-bit blocks of 512, no oversampling.
// Setting 0: Brivant with EQ1's five bands (+4 dB) and high-pass, Gate1, Comp1 and Limit1 on at
// their defaults, beside the series at its defaults. Setting 1, a strip at work: the gate at
// -40 dB, EQ1's seven sections, Comp1 at 4:1 from -20 dB (the noise is over it), Limit1 on,
// beside the series with the same gate, sections and compressor. Real-time factor = the
// "realtime" counter; at the end the ratio Brivant / LSP series of each setting (above 1: Brivant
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

#include "bench/LspStripPeers.h"
#include "bench/Vst2FileTiming.h"
#include "products/Brivant/BrivantModules.h"

namespace {

using namespace brivant;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;  // about one second
constexpr const char* kPeers[] = {"gate-stereo.so", "para-equalizer-x16-stereo.so", "compressor-stereo.so",
                                  "limiter-stereo.so"};

enum Setting { kDefaults, kAtWork };

// Plain units as the parameters take them: the sections at the frequencies and gains the LSP
// equaliser is given.
const std::pair<int, double> kAtWorkSettings[] = {
    {kGate0_offon, 1},      {kGate0_thres, -40},      {kComp0_offon, 1},        {kComp0_thres, -20},
    {kComp0_ratio, 4},      {kComp0_attack, 10},      {kLimit0_offon, 1},       {kFilter0HP_offon, 1},
    {kFilter0HP_freq, 80},  {kFilter0LP_offon, 1},    {kFilter0LP_freq, 9000},  {kFilter0HF_offon, 1},
    {kFilter0HF_freq, 12000}, {kFilter0HF_gain, 4},   {kFilter0HMF_offon, 1},   {kFilter0HMF_freq, 6000},
    {kFilter0HMF_gain, -5}, {kFilter0MF_offon, 1},    {kFilter0MF_freq, 1500},  {kFilter0MF_gain, 6},
    {kFilter0LMF_offon, 1}, {kFilter0LMF_freq, 250},  {kFilter0LMF_gain, -3},   {kFilter0LF_offon, 1},
    {kFilter0LF_freq, 150}, {kFilter0LF_gain, 5},
};

void BM_Brivant(benchmark::State& state) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  std::vector<std::pair<int, double>> settings;
  if (state.range(0) == kAtWork) {
    std::string error;
    if (!bench::NormalisedByText(QF_BRIVANT_VST2, {std::begin(kAtWorkSettings), std::end(kAtWorkSettings)},
                                 settings, error)) {
      state.SkipWithError(("cannot load Brivant: " + error).c_str());
      return;
    }
  } else {
    // Normalised values: every on switch and the five bands at +4 dB ((4 + 18) / 36).
    settings = {{kFilter0HP_offon, 1}, {kGate0_offon, 1}, {kComp0_offon, 1}, {kLimit0_offon, 1}};
    for (const EqBandParams& band : kEqBandParams) {
      settings.push_back({band.gain, 22.0 / 36.0});
      settings.push_back({band.offOn, 1});
    }
  }
  bench::TimeVst2Series(state, {{QF_BRIVANT_VST2, settings}}, kRate, kBlock, in);
  bench::CountRealtime(state, kFrames, kRate);
}

void BM_LspSeries(benchmark::State& state, const std::string& folder) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  std::vector<bench::Vst2Stage> series;
  for (const char* peer : kPeers) series.push_back({folder + "/" + peer, {}});
  if (state.range(0) == kAtWork) {
    series[0].displayed = bench::kLspStripGate;
    series[1].displayed = bench::LspStripEqualiser();
    series[2].displayed = bench::kLspStripCompressor;
  }
  bench::TimeVst2Series(state, series, kRate, kBlock, in);
  bench::CountRealtime(state, kFrames, kRate);
}

}  // namespace

BENCHMARK(BM_Brivant)->ArgName("setting")->DenseRange(kDefaults, kAtWork)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const std::string folder = bench::LspFolder();
  bool havePeers = true;
  for (const char* peer : kPeers) havePeers &= std::filesystem::exists(folder + "/" + peer);
  if (havePeers)
    benchmark::RegisterBenchmark("BM_LspGateEqualiserCompressorLimiter", BM_LspSeries, folder)
        ->ArgName("setting")
        ->DenseRange(kDefaults, kAtWork)
        ->Unit(benchmark::kMillisecond);
  else
    std::printf("LSP's gate, equaliser, compressor or limiter not found in %s: left out\n", folder.c_str());
  bench::CounterKeepingReporter reporter("realtime");
  if (!bench::RunInTurns(argc, argv, reporter)) return 1;
  for (const char* setting : {"/setting:0", "/setting:1"}) {
    const auto ours = reporter.kept.find(std::string("BM_Brivant") + setting);
    const auto peer = reporter.kept.find(std::string("BM_LspGateEqualiserCompressorLimiter") + setting);
    if (ours == reporter.kept.end() || peer == reporter.kept.end() || peer->second <= 0) continue;
    std::printf("setting %s: Brivant %.0fx real time, LSP series %.0fx: Brivant / LSP speed = %.2f (%s)\n",
                setting + 9, ours->second, peer->second, ours->second / peer->second,
                ours->second > peer->second ? "Brivant costs less" : "Brivant costs more");
  }
  return 0;
}
