// The latency Ambrell's files report, through our host sides of every format and under hosts that
// hear of a latency change at once or later: with the pre-delay on, 441 samples from the first
// block on (AAX from the tick after it), and an impulse comes out that late, also offline.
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
#include "products/Ambrell/AmbrellParameters.h"

// The battery runs on these files in their formats' tests; here only its helpers are used.
namespace hosting::testing {
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ValidationBattery);
}  // namespace hosting::testing

namespace {

using hosting::testing::HostCase;
using hosting::testing::Instance;
using vst2::testing::EffectAs;

TEST(AmbrellLatency, ThePreDelayIsTheLatencyAndTheImpulsesDelayInEveryFormatAndHost) {
  const HostCase cases[] = {
      {"VST3 in Cubase", [] { return vst3host::Vst3Module::Load(QF_AMBRELL_VST3, "Cubase"); }, Instance},
      {"VST3 in Studio One", [] { return vst3host::Vst3Module::Load(QF_AMBRELL_VST3, "PreSonus Studio One"); },
       Instance},
      {"VST3 mono in Live", [] { return vst3host::Vst3Module::Load(QF_AMBRELL_MONO_VST3, "Ableton Live 11"); },
       Instance},
      {"VST2 in Reaper", [] { return vst2::Vst2Module::Load(QF_AMBRELL_VST2); }, EffectAs("REAPER")},
      {"VST2 mono in Live", [] { return vst2::Vst2Module::Load(QF_AMBRELL_MONO_VST2); }, EffectAs("Live")},
      {"AAX", [] { return platform::AaxHostModule::Load(QF_AMBRELL_AAX); }, Instance},
      {"RTAS", [] { return rtas::host::RtasModule::Load(QF_AMBRELL_RTAS); }, Instance},
  };
  for (const HostCase& c : cases) {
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
      ASSERT_TRUE(plugin->SetParameter(ambrell::kPower, 0));
      ASSERT_TRUE(plugin->SetParameter(ambrell::kPreDelay, 1));
      bool ok = false;
      hosting::testing::ProcessBlock(*plugin, hosting::testing::Noise(plugin->NumInputs(), 512, 0.0, 1), 512, &ok);
      ASSERT_TRUE(ok);
      // AAX hosts hear of it from the background tick.
      EXPECT_TRUE(platform::WaitFor([&] { return plugin->LatencySamples() == 441; })) << plugin->LatencySamples();
      EXPECT_EQ(hosting::testing::ImpulseDelay(*plugin, 64, 4096), 441);
      EXPECT_EQ(plugin->LatencySamples(), 441);
      plugin.reset();
    }
  }
}

}  // namespace
