// Palomet's files through our host sides of every format: with a pre-delay of 10 ms the latency
// hosts read is 960 samples at 96 kHz from the first block on (AAX from the tick after it), and an
// impulse comes out that late, also offline; a saved state cut at any length is refused and
// changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/hosting/testing/HostCase.h"
#include "platform/hosting/testing/StateCuts.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/os/testing/WaitFor.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/testing/EffectAs.h"
#include "platform/vst3/host/Vst3Module.h"
#include "products/Palomet/PalometParameters.h"

// The battery runs on these files in their formats' tests; here only its helpers are used.
namespace hosting::testing {
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ValidationBattery);
}  // namespace hosting::testing

namespace {

using hosting::testing::Instance;
using vst2::testing::EffectAs;

// The host and whether its values are linear in the plain range (RTAS controls).
struct LinearCase {
  hosting::testing::HostCase host;
  bool linear;
};

const LinearCase kCases[] = {
    {{"VST3 in Cubase", [] { return vst3host::Vst3Module::Load(QF_PALOMET_VST3, "Cubase"); }, Instance}, false},
    {{"VST3 in Studio One", [] { return vst3host::Vst3Module::Load(QF_PALOMET_VST3, "PreSonus Studio One"); },
      Instance},
     false},
    {{"VST3 mono in Live", [] { return vst3host::Vst3Module::Load(QF_PALOMET_MONO_VST3, "Ableton Live 11"); },
      Instance},
     false},
    {{"VST2 in Reaper", [] { return vst2::Vst2Module::Load(QF_PALOMET_VST2); }, EffectAs("REAPER")}, false},
    {{"VST2 mono in Live", [] { return vst2::Vst2Module::Load(QF_PALOMET_MONO_VST2); }, EffectAs("Live")}, false},
    {{"AAX", [] { return platform::AaxHostModule::Load(QF_PALOMET_AAX); }, Instance}, false},
    {{"RTAS", [] { return rtas::host::RtasModule::Load(QF_PALOMET_RTAS); }, Instance}, true},
};

// 10 ms of the pre-delay's 0..3000 ms, on its square-law shape or linear (a hair over: its plain
// value is not rounded, and a host's value lands either side of it).
double TenMilliseconds(bool linear) { return linear ? 10.0005 / 3000.0 : std::sqrt(10.0005 / 3000.0); }

TEST(PalometHosts, TenMillisecondsOfPreDelayAreTheLatencyAndTheImpulsesDelayInEveryFormatAndHost) {
  for (const auto& [c, linear] : kCases) {
    for (bool offline : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (offline ? " offline" : ""));
      auto module = c.load();
      ASSERT_NE(module, nullptr);
      auto plugin = c.create(*module);
      ASSERT_NE(plugin, nullptr);
      EXPECT_EQ(plugin->LatencySamples(), 0);
      plugin->SetOffline(offline);
      ASSERT_TRUE(plugin->Setup(96000, 512, false));
      plugin->SetActive(true);
      // The ride bypassed: the impulse passes at unity gain.
      ASSERT_TRUE(plugin->SetParameter(palomet::kAB, 1));
      ASSERT_TRUE(plugin->SetParameter(palomet::kPreDelay, TenMilliseconds(linear)));
      bool ok = false;
      hosting::testing::ProcessBlock(*plugin, hosting::testing::Noise(plugin->NumInputs(), 512, 0.0, 1), 512, &ok);
      ASSERT_TRUE(ok);
      // AAX hosts hear of it from the background tick.
      EXPECT_TRUE(platform::WaitFor([&] { return plugin->LatencySamples() == 960; })) << plugin->LatencySamples();
      EXPECT_EQ(hosting::testing::ImpulseDelay(*plugin, 64, 4096), 960);
      EXPECT_EQ(plugin->LatencySamples(), 960);
      plugin.reset();
    }
  }
}

TEST(PalometHosts, ASavedStateCutAtAnyLengthIsRefusedAndChangesNothing) {
  for (const auto& [c, linear] : kCases) {
    SCOPED_TRACE(c.name);
    auto module = c.load();
    ASSERT_NE(module, nullptr);
    auto plugin = c.create(*module);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->Setup(44100, 512, false));
    ASSERT_TRUE(plugin->SetParameter(palomet::kTargetLevel, 0.25));
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plugin->SaveState(&saved));
    ASSERT_GE(saved.size(), 38 * sizeof(double));  // the 38 values
    hosting::testing::ExpectEveryCutOfTheStateRefused(*plugin);
  }
}

}  // namespace
