// Lurasol's files through our host sides of every format: the latency each reports after set-up
// and activation, and after "AD Mode" brings the linear-phase kernels (in an export, or in real
// time once the background tick has made them), where an impulse comes out; and the state each
// saves with a capture in it, cut at every length, refused without a change.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/hosting/testing/HostCase.h"
#include "platform/hosting/testing/StateCuts.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/testing/EffectAs.h"
#include "platform/vst3/host/Vst3Module.h"

// The battery runs on these files in their formats' tests; here only its helpers are used.
namespace hosting::testing {
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ValidationBattery);
}  // namespace hosting::testing

namespace {

using hosting::testing::HostCase;
using hosting::testing::Instance;
using hosting::testing::RenderingHostCase;
using vst2::testing::EffectAs;

// The VST2 host renders an export, blocks back to back; the others play in real time, with the
// background tick's match.
const RenderingHostCase kCases[] = {
    {{"VST3 in Cubase", [] { return vst3host::Vst3Module::Load(QF_LURASOL_VST3, "Cubase"); }, Instance}, false},
    {{"VST2 in Reaper", [] { return vst2::Vst2Module::Load(QF_LURASOL_VST2); }, EffectAs("REAPER")}, true},
    {{"AAX", [] { return platform::AaxHostModule::Load(QF_LURASOL_AAX); }, Instance}, false},
    {{"RTAS", [] { return rtas::host::RtasModule::Load(QF_LURASOL_RTAS); }, Instance}, false},
};

TEST(LurasolLatency, TheImpulsesDelayInBothPhasesInEveryFormat) {
  for (const RenderingHostCase& c : kCases) {
    SCOPED_TRACE(c.host.name);
    hosting::testing::StartedInstance hosted;
    ASSERT_TRUE(hosting::testing::Start(c.host, 48000, 512, hosted));
    hosting::HostedPlugin* plugin = hosted.plugin.get();
    const int minimum = plugin->LatencySamples();
    EXPECT_GT(minimum, 0);
    EXPECT_EQ(hosting::testing::ImpulseDelay(*plugin, 512, 8192), minimum);
    if (c.offline) plugin->SetOffline(true);    // the new kernels made in the block that needs them
    ASSERT_TRUE(plugin->SetParameter(2, 1.0));  // "AD Mode" on
    if (!c.offline) {
      // In real time the background tick designs the match and a block takes it up: blocks of
      // silence, paced as a host's period paces them, until the latency moves (bounded, untimed).
      const std::vector<std::vector<double>> silence(2, std::vector<double>(512, 0.0));
      for (int i = 0; i < 5000 && plugin->LatencySamples() == minimum; ++i) {
        bool ok = false;
        hosting::testing::ProcessBlock(*plugin, silence, 512, &ok);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    const int delay = hosting::testing::ImpulseDelay(*plugin, 512, 40960);
    EXPECT_EQ(plugin->LatencySamples(), minimum + 16383);
    EXPECT_EQ(delay, plugin->LatencySamples());
  }
}

// A capture taken from a second of noise (the state's largest part), then every cut of the state.
TEST(LurasolHosts, EveryCutOfAStateWithItsCaptureIsRefusedInEveryFormat) {
  for (const RenderingHostCase& c : kCases) {
    SCOPED_TRACE(c.host.name);
    hosting::testing::StartedInstance hosted;
    ASSERT_TRUE(hosting::testing::Start(c.host, 44100, 512, hosted));
    hosting::HostedPlugin* plugin = hosted.plugin.get();
    std::vector<uint8_t> empty;
    ASSERT_TRUE(plugin->SaveState(&empty));
    std::vector<std::vector<double>> noise(2, std::vector<double>(512));
    uint32_t seed = 7;
    ASSERT_TRUE(plugin->SetParameter(0, 0.0));  // "Activity State": capture
    for (int block = 0; block < 90; ++block) {
      for (int i = 0; i < 512; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise[0][size_t(i)] = noise[1][size_t(i)] = 0.5 * (seed / 4294967296.0 - 0.5);
      }
      hosting::testing::ProcessBlock(*plugin, noise, 512);
    }
    ASSERT_TRUE(plugin->SetParameter(0, 1.0));  // matched: the capture taken
    hosting::testing::ProcessBlock(*plugin, noise, 512);
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plugin->SaveState(&saved));
    EXPECT_GE(saved.size(), empty.size() + 67 * 16);  // the capture's bands and frequencies
    hosting::testing::ExpectEveryCutOfTheStateRefused(*plugin);
  }
}

}  // namespace
