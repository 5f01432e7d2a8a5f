// The latency Nyssar's files report, through our host sides of every format and under hosts that
// hear of a latency change at once ("live") or later: 0 from the moment the instance exists (the
// constructor reports what its set-up gives), after set-up and activation, and where an impulse
// comes out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/hosting/testing/HostCase.h"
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
using vst2::testing::EffectAs;

TEST(NyssarLatency, ZeroAsMadeAsSetUpAndWhereTheImpulseComesOutInEveryFormatAndHost) {
  const HostCase cases[] = {
      {"VST3 in Live", [] { return vst3host::Vst3Module::Load(QF_NYSSAR_VST3, "Ableton Live 11"); }, Instance},
      {"VST3 in Cubase", [] { return vst3host::Vst3Module::Load(QF_NYSSAR_VST3, "Cubase"); }, Instance},
      {"VST2 in Live", [] { return vst2::Vst2Module::Load(QF_NYSSAR_VST2); }, EffectAs("Live")},
      {"VST2 in Reaper", [] { return vst2::Vst2Module::Load(QF_NYSSAR_VST2); }, EffectAs("REAPER")},
      {"AAX", [] { return platform::AaxHostModule::Load(QF_NYSSAR_AAX); }, Instance},
      {"RTAS", [] { return rtas::host::RtasModule::Load(QF_NYSSAR_RTAS); }, Instance},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto module = c.load();
    ASSERT_NE(module, nullptr);
    auto plugin = c.create(*module);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->LatencySamples(), 0);
    ASSERT_TRUE(plugin->Setup(48000, 512, false));
    plugin->SetActive(true);
    EXPECT_EQ(plugin->LatencySamples(), 0);
    EXPECT_EQ(hosting::testing::ImpulseDelay(*plugin, 512, 4096), 0);
    EXPECT_EQ(plugin->LatencySamples(), 0);
    plugin.reset();
  }
}

}  // namespace
