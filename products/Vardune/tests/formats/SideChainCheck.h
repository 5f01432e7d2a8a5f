#pragma once
// What each host side checks of Vardune's side chain: band 4 as a dynamic peak at 1 kHz that
// listens to the side chain, set through the host's parameters by their texts, and the level of
// a quiet 1 kHz tone on the main input while the key carries the same tone loud.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/hosting/HostedPlugin.h"

namespace vardune_formats {

inline void SetByText(hosting::HostedPlugin& plugin, const std::string& name, const std::string& text) {
  const std::vector<hosting::ParameterInfo> parameters = plugin.Parameters();
  for (int i = 0; i < static_cast<int>(parameters.size()); ++i) {
    if (parameters[size_t(i)].name != name) continue;
    double normalised = 0;
    ASSERT_TRUE(plugin.ParameterFromText(i, text, &normalised)) << name << " " << text;
    ASSERT_TRUE(plugin.SetParameter(i, normalised));
    return;
  }
  FAIL() << "no parameter " << name;
}

inline void ListenToTheSideChain(hosting::HostedPlugin& plugin) {
  SetByText(plugin, "Freq 4", "1000");
  SetByText(plugin, "Threshold 4", "-20");
  SetByText(plugin, "Ratio 4", "4");
  SetByText(plugin, "Range 4", "-30");
  SetByText(plugin, "ExtSC 4", "Side-Chain");
  SetByText(plugin, "Active 4", "2");
}

inline std::vector<double> Tone(int frames, double amplitude, int offset) {
  std::vector<double> x(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) x[size_t(i)] = amplitude * std::sin(2 * std::numbers::pi * 1000 * (i + offset) / 48000.0);
  return x;
}

// The main output's level change in dB over the last of 40 blocks of 480 frames: process is
// given the main inputs (the quiet tone) and the key (loud), and writes the main outputs.
template <class Process>
double MainLevelChangeDb(int mainChannels, Process&& process) {
  constexpr int kFrames = 480;
  double peak = 0;
  for (int block = 0; block < 40; ++block) {
    const std::vector<double> main = Tone(kFrames, 0.01, block * kFrames), key = Tone(kFrames, 0.9, block * kFrames);
    std::vector<std::vector<double>> out = process(main, key);
    if (block < 39) continue;
    for (int c = 0; c < mainChannels; ++c)
      for (double v : out[size_t(c)]) {
        EXPECT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
      }
  }
  return 20 * std::log10(peak / 0.01);
}

}  // namespace vardune_formats
