#pragma once
// What a host sees of Drevik through its host side, for each format's tests: with "OS Mode" and
// "Look Ahead" set as a host sets them, an impulse in the blocks that follow, back to back, comes
// out loudest where the latency the host reads says; the state the format saves, cut at every
// length, is refused and changes nothing. The parameters are found by name, as each
// format lists them among its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosting/HostedPlugin.h"
#include "platform/hosting/testing/StateCuts.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/os/testing/WaitFor.h"

namespace drevik_hosts {

inline int ParameterNamed(const hosting::HostedPlugin& plugin, const std::string& name) {
  const std::vector<hosting::ParameterInfo> parameters = plugin.Parameters();
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return int(i);
  return -1;
}

inline void ExpectLatencyIsTheImpulsesDelayAtEveryFactor(hosting::HostedModule& module, bool doublePrecision) {
  auto plugin = module.CreateInstance();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->Setup(48000, 512, doublePrecision));
  ASSERT_TRUE(plugin->SetActive(true));
  const int osMode = ParameterNamed(*plugin, "OS Mode"), lookAhead = ParameterNamed(*plugin, "Look Ahead");
  ASSERT_GE(osMode, 0);
  ASSERT_GE(lookAhead, 0);
  const std::vector<std::vector<double>> silence(2, std::vector<double>(512, 0.0));
  for (int mode = 0; mode <= 4; ++mode) {
    for (int ahead : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "OS Mode " << mode << ", look-ahead " << ahead);
      ASSERT_TRUE(plugin->SetParameter(osMode, mode / 4.0));
      ASSERT_TRUE(plugin->SetParameter(lookAhead, ahead));
      hosting::testing::ProcessBlock(*plugin, silence, 512);
      const int delay = hosting::testing::ImpulseDelay(*plugin, 512, 4096);
      EXPECT_GE(delay, ahead ? 2560 / (1 << mode) : 512 / (1 << mode));
      // Formats that tell the host from a thread of the plug-in's take a moment.
      EXPECT_TRUE(platform::WaitFor([&] { return plugin->LatencySamples() == delay; }))
          << "the host reads " << plugin->LatencySamples() << ", the impulse comes out " << delay << " late";
    }
  }
}

inline void ExpectEveryCutOfTheStateRefused(hosting::HostedModule& module) {
  auto plugin = module.CreateInstance();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->Setup(44100, 512, false));
  for (int i = 0; i < int(plugin->Parameters().size()); ++i) plugin->SetParameter(i, 0.3 + 0.4 * ((i * 7) % 10) / 10);
  hosting::testing::ProcessBlock(*plugin, std::vector<std::vector<double>>(2, std::vector<double>(64, 0.0)), 64);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(plugin->SaveState(&saved));
  ASSERT_GE(saved.size(), 160u);  // at least one double per parameter
  hosting::testing::ExpectEveryCutOfTheStateRefused(*plugin);
}

}  // namespace drevik_hosts
