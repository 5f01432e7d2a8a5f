// Vardune's VST2 file beside LSP's stereo multiband compressor (Debian lsp-plugins-vst;
// QF_LSP_MB_COMPRESSOR overrides its path), both through our VST2 host side in one run: 48 kHz
// stereo noise at -6 dBFS, 32-bit blocks of 512, one core. Vardune at its defaults, and with its
// six bands dynamic and acting (threshold -30 dB, ratio 2, each band's default times) at 1x, 2x
// and 4x; the peer with six bands, the same ratios and times and a -30 dB threshold, its
// analysers off. Real-time factor = the "realtime" counter; the peer is left out with a message
// when its file is missing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
  return bench::RunBesidePeerFile(argc, argv, "QF_LSP_MB_COMPRESSOR", kLspDefault, "BM_LspMultibandCompressorSixBands", BM_LspMultibandCompressorSixBands);
}
