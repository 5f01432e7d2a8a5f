// Vardune's VST2 file beside LSP's stereo multiband compressor (Debian lsp-plugins-vst;
// QF_LSP_MB_COMPRESSOR overrides its path), both through our VST2 host side in one run: 48 kHz
// stereo noise at -6 dBFS, 32-bit blocks of 512, one core. Vardune at its defaults, and with its
// six bands dynamic and acting (threshold -30 dB, ratio 2, each band's default times) at 1x, 2x
// and 4x; the peer with six bands, the same ratios and times and a -30 dB threshold, its
// analysers off; and beside LSP's six side-chain compressors with band-limited keys and a
// six-bell equaliser in series (QF_LSP_FOLDER overrides their folder). Real-time factor = the "realtime" counter; at the end the ratio Vardune / LSP
// (above 1: Vardune costs less) of the medians of five runs each, taken in turns. The peer is left
// out with a message when its file is missing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/LspStripPeers.h"
#include "bench/Vst2FileTiming.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;  // about one second
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/mb-compressor-stereo.so";
constexpr int kBands = 6;
// Vardune's bands' default times, attack and release in ms.
constexpr const char* kAttack[kBands] = {"35", "19", "10", "5", "2.4", "1"};
constexpr const char* kRelease[kBands] = {"80", "40", "20", "11", "5", "2"};

enum Setting { kDefaults, kSixBands, kSixBands2x, kSixBands4x };

std::vector<bench::DisplayedSetting> VarduneSettings(int setting) {
  std::vector<bench::DisplayedSetting> values;
  if (setting == kDefaults) return values;
  values.push_back({"OS Mode", setting == kSixBands2x ? "2x" : setting == kSixBands4x ? "4x" : "Off"});
  for (int b = 0; b < kBands; ++b) {
    const std::string n = std::to_string(b + 1);
    values.push_back({"Threshold " + n, "-30"});
    values.push_back({"Ratio " + n, "2"});
    values.push_back({"Active " + n, "2"});
  }
  return values;
}

std::vector<bench::DisplayedSetting> LspSettings() {
  // Five split points make six bands; no spectrum analysis of the inputs or outputs.
  std::vector<bench::DisplayedSetting> values = {
      {"ife_l", "off"}, {"ofe_l", "off"}, {"ife_r", "off"}, {"ofe_r", "off"}, {"flt", "off"},
      {"cbe_1", "on"},  {"cbe_2", "on"},  {"cbe_3", "on"},  {"cbe_4", "on"},  {"cbe_5", "on"},
      {"cbe_6", "off"}, {"cbe_7", "off"}};
  for (int b = 0; b < kBands; ++b) {
    const std::string n = std::to_string(b);
    values.push_back({"cr_" + n, "2"});
    values.push_back({"al_" + n, "-30"});
    values.push_back({"at_" + n, kAttack[b]});
    values.push_back({"rt_" + n, kRelease[b]});
  }
  return values;
}

// The series a user builds of it from single-band pieces: six side-chain compressors, each keyed
// by its band (12 dB/octave filters an octave either side of Vardune's band centre) with the same
// threshold, ratio and times, then an equaliser of six bells at those centres; analysers off.
constexpr double kCentre[kBands] = {50, 150, 400, 1000, 3000, 10000};

std::vector<bench::Vst2Stage> LspBandSeries(const std::string& folder) {
  std::vector<bench::Vst2Stage> series;
  for (int b = 0; b < kBands; ++b)
    series.push_back({folder + "/sc-compressor-stereo.so",
                      {},
                      {{"sct", "Feed-fo"},
                       {"shpm", "12 dB/o"},
                       {"shpf", std::to_string(kCentre[b] / 2)},
                       {"slpm", "12 dB/o"},
                       {"slpf", std::to_string(std::min(kCentre[b] * 2, 20000.0))},
                       {"al", "-30"},
                       {"cr", "2"},
                       {"at", kAttack[b]},
                       {"rt", kRelease[b]}}});
  std::vector<bench::DisplayedSetting> bells = {{"fft", "Off"}};
  for (int b = 0; b < kBands; ++b) {
    const std::string n = std::to_string(b);
    bells.push_back({"ft_" + n, "Bell"});
    bells.push_back({"f_" + n, std::to_string(kCentre[b])});
    bells.push_back({"g_" + n, "-3"});
    bells.push_back({"q_" + n, "1"});
  }
  series.push_back({folder + "/para-equalizer-x16-stereo.so", {}, bells});
  return series;
}

void BM_LspBandSeries(benchmark::State& state, const std::string& folder) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  bench::TimeVst2Series(state, LspBandSeries(folder), kRate, kBlock, in);
  bench::CountRealtime(state, kFrames, kRate);
}

void BM_Vardune(benchmark::State& state) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  bench::TimeVst2File(state, QF_VARDUNE_VST2, kRate, kBlock, in, {}, VarduneSettings(int(state.range(0))));
  bench::CountRealtime(state, kFrames, kRate);
}

void BM_LspMultibandCompressorSixBands(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  bench::TimeVst2File(state, path, kRate, kBlock, in, {}, LspSettings());
  bench::CountRealtime(state, kFrames, kRate);
}

}  // namespace

BENCHMARK(BM_Vardune)->ArgName("setting")->DenseRange(kDefaults, kSixBands4x)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const char* overridePath = std::getenv("QF_LSP_MB_COMPRESSOR");
  const std::string peer = overridePath ? overridePath : kLspDefault;
  if (std::filesystem::exists(peer))
    benchmark::RegisterBenchmark("BM_LspMultibandCompressorSixBands", BM_LspMultibandCompressorSixBands, peer)
        ->Unit(benchmark::kMillisecond);
  else
    std::printf("BM_LspMultibandCompressorSixBands: no file at %s, left out\n", peer.c_str());
  const std::string folder = bench::LspFolder();
  if (std::filesystem::exists(folder + "/sc-compressor-stereo.so") &&
      std::filesystem::exists(folder + "/para-equalizer-x16-stereo.so"))
    benchmark::RegisterBenchmark("BM_LspSideChainCompressorsAndBells", BM_LspBandSeries, folder)
        ->Unit(benchmark::kMillisecond);
  else
    std::printf("LSP's side-chain compressor or parametric equaliser not found in %s: left out\n", folder.c_str());
  // Five runs of each, taking turns, and the ratios of the medians with six bands at 1x.
  bench::CounterKeepingReporter reporter("realtime");
  if (!bench::RunInTurns(argc, argv, reporter)) return 1;
  const auto ours = reporter.kept.find("BM_Vardune/setting:1");
  for (const char* name : {"BM_LspMultibandCompressorSixBands", "BM_LspSideChainCompressorsAndBells"}) {
    const auto lsp = reporter.kept.find(name);
    if (ours == reporter.kept.end() || lsp == reporter.kept.end() || lsp->second <= 0) continue;
    std::printf("six bands: Vardune %.0fx real time, %s %.0fx: Vardune / LSP speed = %.2f (%s)\n", ours->second,
                name + 3, lsp->second, ours->second / lsp->second,
                ours->second > lsp->second ? "Vardune costs less" : "Vardune costs more");
  }
  return 0;
}
