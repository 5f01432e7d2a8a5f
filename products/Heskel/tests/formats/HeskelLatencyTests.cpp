// Heskel's files through our host sides of every format: the latency each reports after set-up
// and after "Quality" and "Filter Mode" change it (in an export, or in real time once the
// background tick has designed the kernels), where an impulse comes out; and the state each saves,
// cut at every length, refused without a change.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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

// The VST2 host renders an export, the kernels designed in the block that needs them; the others
// play in real time, where the background tick designs them.
const RenderingHostCase kCases[] = {
    {{"VST3 in Cubase", [] { return vst3host::Vst3Module::Load(QF_HESKEL_VST3, "Cubase"); }, Instance}, false},
    {{"VST2 in Reaper", [] { return vst2::Vst2Module::Load(QF_HESKEL_VST2); }, EffectAs("REAPER")}, true},
    {{"AAX", [] { return platform::AaxHostModule::Load(QF_HESKEL_AAX); }, Instance}, false},
    {{"RTAS", [] { return rtas::host::RtasModule::Load(QF_HESKEL_RTAS); }, Instance}, false},
};

TEST(HeskelLatency, TheImpulsesDelayAsQualityAndPhaseChangeInEveryFormat) {
  // Host parameter indices: "Quality" 1 (five values), "Filter Mode" 12.
  const struct {
    int parameter;
    double normalized;
    int latency;
  } steps[] = {{1, 0.75, 128 + 4096}, {12, 1.0, 128}, {12, 0.0, 128 + 4096}, {1, 0.25, 128 + 512}};
  for (const RenderingHostCase& c : kCases) {
    SCOPED_TRACE(c.host.name);
    hosting::testing::StartedInstance hosted;
    ASSERT_TRUE(hosting::testing::Start(c.host, 48000, 512, hosted));
    hosting::HostedPlugin* plugin = hosted.plugin.get();
    EXPECT_EQ(plugin->LatencySamples(), 128 + 256);
    EXPECT_EQ(hosting::testing::ImpulseDelay(*plugin, 512, 4096), 128 + 256);
    if (c.offline) plugin->SetOffline(true);
    for (const auto& step : steps) {
      SCOPED_TRACE(step.latency);
      ASSERT_TRUE(plugin->SetParameter(step.parameter, step.normalized));
      if (!c.offline) {
        // Blocks of silence, paced as a host's period paces them, until the latency moves
        // (bounded, untimed).
        const std::vector<std::vector<double>> silence(2, std::vector<double>(512, 0.0));
        for (int i = 0; i < 5000 && plugin->LatencySamples() != step.latency; ++i) {
          bool ok = false;
          hosting::testing::ProcessBlock(*plugin, silence, 512, &ok);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
      // In an export the block after the change brings the latency with the kernels.
      EXPECT_EQ(hosting::testing::ImpulseDelay(*plugin, 512, step.latency + 4096), step.latency);
      EXPECT_EQ(plugin->LatencySamples(), step.latency);
    }
  }
}

TEST(HeskelHosts, EveryCutOfTheSavedStateIsRefusedInEveryFormat) {
  for (const RenderingHostCase& c : kCases) {
    SCOPED_TRACE(c.host.name);
    hosting::testing::StartedInstance hosted;
    ASSERT_TRUE(hosting::testing::Start(c.host, 44100, 512, hosted));
    hosting::HostedPlugin* plugin = hosted.plugin.get();
    ASSERT_TRUE(plugin->SetParameter(2, 0.8));  // "Slope"
    hosting::testing::ExpectEveryCutOfTheStateRefused(*plugin);
  }
}

}  // namespace
