// Tiverin's VST2 file beside LSP's stereo crossover (Debian lsp-plugins-vst), both through our
// VST2 host side in 32-bit blocks at 48 kHz, set to the same four frequencies and the same
// Linkwitz-Riley slope: each band's magnitude at 30 frequencies from 20 Hz to 20 kHz and at the
// four crossovers agrees within 0.1 dB wherever the band passes, down to its crossovers' -6 dB.
// Further out the two trees differ by design: each band here runs through one filter of every
// split point (the first split at the second frequency), LSP's through those below and above it,
// so the skirts part by up to 0.35 dB down to -20 dB and by more beyond. Skipped where LSP's file
// is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/testing/ProductSignals.h"
#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/Vst2Plugin.h"
#include "products/Tiverin/TiverinParameters.h"

namespace {

using namespace tiverin;

constexpr double kRate = 48000;
constexpr int kLength = 32768, kBlock = 512;
constexpr double kSplits[4] = {200, 700, 2500, 8000};

std::string LspFile() {
  const char* folder = std::getenv("QF_LSP_FOLDER");
  return std::string(folder ? folder : "/usr/lib/vst/lsp-plugins") + "/crossover-stereo.so";
}

// The impulse response of every output of a file set up by `set`.
template <class Set>
std::vector<std::vector<double>> ImpulseResponses(const std::string& path, Set set) {
  std::string error;
  auto module = vst2::Vst2Module::Load(path, &error);
  EXPECT_TRUE(module) << error;
  if (!module) return {};
  auto plugin = module->CreateEffect();
  EXPECT_TRUE(plugin && plugin->Setup(kRate, kBlock, false) && plugin->SetActive(true));
  if (!plugin) return {};
  set(*plugin);
  std::vector<std::vector<double>> in(size_t(plugin->NumInputs()), std::vector<double>(kLength));
  std::vector<std::vector<double>> out(size_t(plugin->NumOutputs()), std::vector<double>(kLength));
  for (auto& channel : in) channel[0] = 1;
  for (int t = 0; t < kLength; t += kBlock) {
    std::vector<const double*> ip;
    std::vector<double*> op;
    for (auto& channel : in) ip.push_back(channel.data() + t);
    for (auto& channel : out) op.push_back(channel.data() + t);
    EXPECT_TRUE(plugin->Process(ip.data(), op.data(), kBlock));
  }
  return out;
}

TEST(TiverinBesideLsp, EachBandsMagnitudeAgreesWithLspsCrossover) {
  if (!std::filesystem::exists(LspFile())) GTEST_SKIP() << "no " << LspFile();
  // LSP: split k's slope ("Off", "LR4", "LR8" at 0, 0.25, 0.5) and frequency (10 Hz to 20 kHz on
  // a logarithmic scale); its band outputs follow the main pair.
  constexpr int kLspSlope = 12, kLspFrequency = 13, kLspSplits = 7, kLspBandOutputs = 2;
  for (int slope : {0, 1}) {
    SCOPED_TRACE(slope ? "48 dB/Oct" : "24 dB/Oct");
    const auto lsp = ImpulseResponses(LspFile(), [&](vst2::Vst2Plugin& p) {
      for (int k = 0; k < kLspSplits; ++k) {
        p.SetParameter(kLspSlope + 2 * k, k < 4 ? 0.25 * (slope + 1) : 0.0);
        if (k < 4) p.SetParameter(kLspFrequency + 2 * k, std::log(kSplits[k] / 10) / std::log(2000.0));
      }
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p.ParameterText(kLspFrequency + 2 * k, p.GetParameter(kLspFrequency + 2 * k)),
                  std::to_string(int(kSplits[k])));
    });
    ASSERT_EQ(lsp.size(), 18u);
    for (int band = 0; band < kBands; ++band) {
      SCOPED_TRACE(band);
      const auto ours = ImpulseResponses(QF_TIVERIN_VST2, [&](vst2::Vst2Plugin& p) {
        p.SetParameter(kFilterSlope, slope);
        for (int k = 0; k < 4; ++k) p.SetParameter(kXOver1Freq + k, std::sqrt((kSplits[k] - 10) / 21990));
        p.SetParameter(kLFSolo + band, 1);
      });
      ASSERT_GE(ours.size(), 2u);
      const std::vector<double>& theirs = lsp[size_t(kLspBandOutputs + 2 * band)];
      std::vector<double> frequencies(std::begin(kSplits), std::end(kSplits));
      for (int i = 0; i < 30; ++i) frequencies.push_back(20 * std::pow(1000.0, i / 29.0));
      int passing = 0;
      for (double f : frequencies) {
        const double reference = product_signals::ResponseDb(theirs, 0, kLength, f, kRate);
        if (reference < -6.5) continue;
        EXPECT_NEAR(product_signals::ResponseDb(ours[0], 0, kLength, f, kRate), reference, 0.1) << f << " Hz";
        ++passing;
      }
      EXPECT_GE(passing, 4) << "LSP's band passes too little to compare";
    }
  }
}

}  // namespace
