#pragma once
// The LSP files (Debian lsp-plugins-vst) a channel strip is timed beside, as a user sets them up
// by the values their displays show, and the plain-unit settings our strips are given the same
// way a host sends them.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/Vst2FileTiming.h"

namespace bench {

// The folder of LSP's VST2 files; QF_LSP_FOLDER overrides it.
inline std::string LspFolder() {
  const char* overrideFolder = std::getenv("QF_LSP_FOLDER");
  return overrideFolder ? overrideFolder : "/usr/lib/vst/lsp-plugins";
}

// Gate and compressor at a strip's working settings: gate -40 dB, 5 ms / 100 ms; compressor
// -20 dB, 4:1, 10 ms / 100 ms; both on peaks.
inline const std::vector<DisplayedSetting> kLspStripGate = {
    {"scm", "Peak"}, {"gt", "-40"}, {"gr", "-72"}, {"at", "5"}, {"rt", "100"}};
inline const std::vector<DisplayedSetting> kLspStripCompressor = {
    {"scm", "Peak"}, {"al", "-20"}, {"cr", "4"}, {"at", "10"}, {"rt", "100"}};

// The parametric equaliser x16 with its analyser off and a strip's seven sections: HP 80 Hz, high
// shelf, three bells, low bell, LP 9 kHz (the type texts as the file shows them).
inline std::vector<DisplayedSetting> LspStripEqualiser() {
  const struct {
    const char* type;
    double frequency, gain;
  } bands[7] = {{"Hi-pass", 80, 0}, {"Hi-shel", 12000, 4}, {"Bell", 6000, -5}, {"Bell", 1500, 6},
                {"Bell", 250, -3},  {"Bell", 150, 5},      {"Lo-pass", 9000, 0}};
  std::vector<DisplayedSetting> settings = {{"fft", "Off"}};
  for (int b = 0; b < 7; ++b) {
    const std::string n = std::to_string(b);
    settings.push_back({"ft_" + n, bands[b].type});
    settings.push_back({"f_" + n, std::to_string(bands[b].frequency)});
    settings.push_back({"g_" + n, std::to_string(bands[b].gain)});
    settings.push_back({"q_" + n, "0.7"});
  }
  return settings;
}

// Plain-unit values (index, value) as normalised ones, through the file's own text mapping; false
// (and the error set) when the file does not load.
inline bool NormalisedByText(const std::string& path, const std::vector<std::pair<int, double>>& plain,
                             std::vector<std::pair<int, double>>& normalised, std::string& error) {
  auto module = vst2::Vst2Module::Load(path, &error);
  auto plugin = module ? module->CreateEffect() : nullptr;
  if (!plugin) return false;
  for (const auto& [index, value] : plain) {
    double x = 0;
    plugin->ParameterFromText(index, std::to_string(value), &x);
    normalised.push_back({index, x});
  }
  return true;
}

}  // namespace bench
