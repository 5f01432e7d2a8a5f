// The latency Gantrel's files report, through our host sides of every format and under hosts
// that hear of a latency change at once or later: the limiter's from construction on, 0 once it
// is switched off (AAX from the tick after the block), and an impulse comes out that late, also
// offline and through the bypass, which keeps the delay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/hosting/testing/HostCase.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/os/testing/WaitFor.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/testing/EffectAs.h"
#include "platform/vst3/host/Vst3Module.h"
#include "products/Gantrel/GantrelParameters.h"

// The battery runs on these files in their formats' tests; here only its helpers are used.
namespace hosting::testing {
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ValidationBattery);
}  // namespace hosting::testing

namespace {

using hosting::testing::HostCase;
using hosting::testing::Instance;
using vst2::testing::EffectAs;

// The limiter's delay at 48 kHz: its window and its true-peak detector's.
constexpr int kLimiterLatency = 133;

TEST(GantrelLatency, TheLimitersDelayIsTheLatencyAndTheImpulsesDelayInEveryFormatAndHost) {
  const HostCase cases[] = {
      {"VST3 in Cubase", [] { return vst3host::Vst3Module::Load(QF_GANTREL_VST3, "Cubase"); }, Instance},
      {"VST3 in Studio One", [] { return vst3host::Vst3Module::Load(QF_GANTREL_VST3, "PreSonus Studio One"); },
       Instance},
      {"VST2 in Reaper", [] { return vst2::Vst2Module::Load(QF_GANTREL_VST2); }, EffectAs("REAPER")},
      {"VST2 in Live", [] { return vst2::Vst2Module::Load(QF_GANTREL_VST2); }, EffectAs("Live")},
      {"AAX", [] { return platform::AaxHostModule::Load(QF_GANTREL_AAX); }, Instance},
      {"RTAS", [] { return rtas::host::RtasModule::Load(QF_GANTREL_RTAS); }, Instance},
  };
  for (const HostCase& c : cases) {
    for (bool offline : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (offline ? " offline" : ""));
      auto module = c.load();
      ASSERT_NE(module, nullptr);
      auto plugin = c.create(*module);
      ASSERT_NE(plugin, nullptr);
      EXPECT_EQ(plugin->LatencySamples(), kLimiterLatency);
      plugin->SetOffline(offline);
      ASSERT_TRUE(plugin->Setup(48000, 512, false));
      plugin->SetActive(true);
      EXPECT_EQ(hosting::testing::ImpulseDelay(*plugin, 64, 4096), kLimiterLatency);
      // Bypassed under the limiter: the input as late as the latency says.
      ASSERT_TRUE(plugin->SetParameter(gantrel::kBypass, 1));
      EXPECT_EQ(hosting::testing::ImpulseDelay(*plugin, 64, 4096), kLimiterLatency);
      ASSERT_TRUE(plugin->SetParameter(gantrel::kBypass, 0));
      ASSERT_TRUE(plugin->SetParameter(gantrel::kLimiter, 0));
      bool ok = false;
      hosting::testing::ProcessBlock(*plugin, hosting::testing::Noise(plugin->NumInputs(), 512, 0.0, 1), 512, &ok);
      ASSERT_TRUE(ok);
      // AAX hosts hear of it from the background tick.
      EXPECT_TRUE(platform::WaitFor([&] { return plugin->LatencySamples() == 0; })) << plugin->LatencySamples();
      EXPECT_EQ(hosting::testing::ImpulseDelay(*plugin, 64, 4096), 0);
      plugin.reset();
    }
  }
}

}  // namespace
