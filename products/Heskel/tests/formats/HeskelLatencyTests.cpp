// Heskel's files through our host sides of every format: the latency each reports after set-up
// and after "Quality" and "Filter Mode" change it (in an export, or in real time once the
// background tick has designed the kernels), where an impulse comes out; and the state each saves,
// cut at every length, refused without a change.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/hosting/testing/StateCuts.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/vst2/Vst2Module.h"
#include "platform/vst3/host/Vst3Module.h"

// The battery runs on these files in their formats' tests; here only its helpers are used.
namespace hosting::testing {
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ValidationBattery);
}  // namespace hosting::testing

namespace {

struct HostCase {
  const char* name;
  std::function<std::unique_ptr<hosting::HostedModule>()> load;
  std::function<std::unique_ptr<hosting::HostedPlugin>(hosting::HostedModule&)> create;
  bool offline;  // an export: blocks back to back; else in real time, the background tick's design
};

std::unique_ptr<hosting::HostedPlugin> Instance(hosting::HostedModule& module) { return module.CreateInstance(); }

std::function<std::unique_ptr<hosting::HostedPlugin>(hosting::HostedModule&)> Vst2As(const char* host) {
  return [host](hosting::HostedModule& module) -> std::unique_ptr<hosting::HostedPlugin> {
    vst2::HostSettings settings;
    settings.productString = host;
    return static_cast<vst2::Vst2Module&>(module).CreateEffect(settings);
  };
}

const HostCase kCases[] = {
    {"VST3 in Cubase", [] { return vst3host::Vst3Module::Load(QF_HESKEL_VST3, "Cubase"); }, Instance, false},
    {"VST2 in Reaper", [] { return vst2::Vst2Module::Load(QF_HESKEL_VST2); }, Vst2As("REAPER"), true},
    {"AAX", [] { return platform::AaxHostModule::Load(QF_HESKEL_AAX); }, Instance, false},
    {"RTAS", [] { return rtas::host::RtasModule::Load(QF_HESKEL_RTAS); }, Instance, false},
};

struct Hosted {
  std::unique_ptr<hosting::HostedModule> module;
  std::unique_ptr<hosting::HostedPlugin> plugin;
};
void Start(const HostCase& c, double rate, Hosted& hosted) {
  hosted.module = c.load();
  ASSERT_NE(hosted.module, nullptr);
  hosted.plugin = c.create(*hosted.module);
  ASSERT_NE(hosted.plugin, nullptr);
  ASSERT_TRUE(hosted.plugin->Setup(rate, 512, false));
  hosted.plugin->SetActive(true);
}

TEST(HeskelLatency, TheImpulsesDelayAsQualityAndPhaseChangeInEveryFormat) {
  // Host parameter indices: "Quality" 1 (five values), "Filter Mode" 12.
  const struct {
    int parameter;
    double normalized;
    int latency;
  } steps[] = {{1, 0.75, 128 + 4096}, {12, 1.0, 128}, {12, 0.0, 128 + 4096}, {1, 0.25, 128 + 512}};
  for (const HostCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Hosted hosted;
    ASSERT_NO_FATAL_FAILURE(Start(c, 48000, hosted));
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
  for (const HostCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Hosted hosted;
    ASSERT_NO_FATAL_FAILURE(Start(c, 44100, hosted));
    hosting::HostedPlugin* plugin = hosted.plugin.get();
    ASSERT_TRUE(plugin->SetParameter(2, 0.8));  // "Slope"
    hosting::testing::ExpectEveryCutOfTheStateRefused(*plugin);
  }
}

}  // namespace
