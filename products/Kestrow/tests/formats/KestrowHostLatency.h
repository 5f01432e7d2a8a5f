#pragma once
// Kestrow's latency at each "OS Mode" as a host of one of our host sides hears it: after a change
// set as the host sets parameters, the latency read once the next block has run (and, where the
// format tells the host from the editor's background tick, once that told it) is where an impulse
// comes out loudest, at least twice either neighbour; a host that must hear of it from the change
// itself (one the framework names kLatencyAtOnceHosts) reads it before any block.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/hosting/HostedPlugin.h"

namespace kestrow_formats {

inline int ParameterNamed(const hosting::HostedPlugin& plugin, const std::string& name) {
  const std::vector<hosting::ParameterInfo> parameters = plugin.Parameters();
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return int(i);
  return -1;
}

// frames of the inputs' first sample (the rest silent) through the instance in blocks: the first
// output.
inline std::vector<double> Run(hosting::HostedPlugin& plugin, double first, int block, int frames) {
  std::vector<std::vector<double>> in(size_t(plugin.NumInputs()), std::vector<double>(size_t(block)));
  std::vector<std::vector<double>> out(size_t(plugin.NumOutputs()), std::vector<double>(size_t(block)));
  std::vector<const double*> ip;
  std::vector<double*> op;
  for (auto& c : in) ip.push_back(c.data());
  for (auto& c : out) op.push_back(c.data());
  std::vector<double> heard;
  for (int done = 0; done < frames; done += block) {
    for (auto& c : in) c[0] = done == 0 ? first : 0.0;
    EXPECT_TRUE(plugin.Process(ip.data(), op.data(), block));
    heard.insert(heard.end(), out[0].begin(), out[0].end());
  }
  return heard;
}

inline void ExpectLatencyAtEveryFactor(hosting::HostedPlugin& plugin, bool atOnce) {
  constexpr int kBlock = 512;
  ASSERT_TRUE(plugin.Setup(48000, kBlock, true));
  ASSERT_TRUE(plugin.SetActive(true));
  const int os = ParameterNamed(plugin, "OS Mode");
  ASSERT_GE(os, 0);
  int previous = plugin.LatencySamples();
  // Every factor's latency differs from the one before in this order.
  for (int factor : {1, 3, 2, 0}) {
    SCOPED_TRACE(testing::Message() << "OS Mode " << factor);
    ASSERT_TRUE(plugin.SetParameter(os, factor / 3.0));
    if (atOnce) {
      EXPECT_NE(plugin.LatencySamples(), previous) << "heard before any block";
    }
    Run(plugin, 0.0, kBlock, kBlock);
    for (int wait = 0; wait < 200 && plugin.LatencySamples() == previous; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int latency = plugin.LatencySamples();
    ASSERT_NE(latency, previous);
    previous = latency;
    // The impulse after the fade-in the new stage starts with: 0.25 s of silence first.
    Run(plugin, 0.0, kBlock, 12000);
    const std::vector<double> heard = Run(plugin, 0.25, kBlock, latency + 4 * kBlock);
    size_t peak = 0;
    for (size_t i = 1; i < heard.size(); ++i)
      if (std::fabs(heard[i]) > std::fabs(heard[peak])) peak = i;
    EXPECT_EQ(int(peak), latency);
    ASSERT_GT(peak, 0u);
    EXPECT_GE(std::fabs(heard[peak]), 2 * std::fabs(heard[peak - 1]));
    EXPECT_GE(std::fabs(heard[peak]), 2 * std::fabs(heard[peak + 1]));
  }
}

}  // namespace kestrow_formats
