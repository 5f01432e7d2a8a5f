// Kestrow's VST3 bundle through our VST3 host side: the class and its buses as a host reads them,
// the validation battery, and the latency at every factor as a host hears of it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"
#include "products/Kestrow/tests/formats/KestrowHostLatency.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

// Loads the bundle under a host name the test chooses and owns the module from then on. A failed
// load is not reported by the constructor: it surfaces as a null instance from CreateInstance,
// which the caller has to check.
class Bundle : public hosting::HostedModule {
 public:
  explicit Bundle(const std::string& hostName) : mModule(vst3host::Vst3Module::Load(QF_KESTROW_VST3, hostName)) {}
  std::unique_ptr<hosting::HostedPlugin> CreateInstance() override {
    return mModule ? mModule->CreateInstance() : nullptr;
  }

 private:
  std::unique_ptr<vst3host::Vst3Module> mModule;
};

// The load sits in a lambda, so registering the suite opens no bundle until the battery calls it.
INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Kestrow", [] { return LoadBundle(QF_KESTROW_VST3); }}),
                         hosting::testing::TargetName);

TEST(KestrowVst3, ClassAndBusesAsAHostReadsThem) {
  auto module = LoadBundle(QF_KESTROW_VST3);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Kestrow");
  EXPECT_STREQ(info.subCategories, "Fx|Dynamics");
  EXPECT_STREQ(info.version, "3.0.6");
  // Only the last eight of the class ID's sixteen bytes are compared; they end in QV32, the ID the
  // RTAS effect types carry too.
  const uint8_t tail[8] = {'Q', 'V', 'X', 'L', 'Q', 'V', '3', '2'};
  EXPECT_EQ(std::memcmp(info.cid.bytes + 8, tail, 8), 0);
  auto instance = module->CreateInstance();
  // The cast is unchecked and leaves ownership with instance; a null stays null, so the assertion
  // after it still catches a failed creation.
  auto* plugin = static_cast<vst3host::Vst3Plugin*>(instance.get());
  ASSERT_NE(plugin, nullptr);
  ASSERT_EQ(plugin->InputBuses().size(), 1u);
  EXPECT_EQ(plugin->InputBuses()[0].channels, 2);
  ASSERT_EQ(plugin->OutputBuses().size(), 1u);
  EXPECT_EQ(plugin->OutputBuses()[0].channels, 2);
  // The calls take addresses, hence named variables; each 1 counts buses, not channels. Mono in
  // and out is accepted although the buses start as stereo, while mono to stereo is refused.
  vst3::SpeakerArrangement mono = vst3::speaker::kMono, stereo = vst3::speaker::kStereo;
  EXPECT_EQ(plugin->Processor()->setBusArrangements(&mono, 1, &mono, 1), vst3::kResultOk);
  EXPECT_EQ(plugin->Processor()->setBusArrangements(&mono, 1, &stereo, 1), vst3::kResultFalse);
  EXPECT_EQ(plugin->Parameters().size(), 20u);
  EXPECT_EQ(plugin->NumPrograms(), 15);
  EXPECT_EQ(plugin->ProgramName(11), "EBU R128 IL");
}

TEST(KestrowVst3, TheLatencyAtEveryFactorIsTheImpulsesDelay) {
  // Both names expect the latency only after a block, unlike the VST2 test, where "Waveform" must
  // read it at once.
  for (const char* host : {"Quenfield Host", "Waveform 12"}) {
    SCOPED_TRACE(host);
    // Declared before the instance, so the module is destroyed after it on each pass.
    Bundle bundle(host);
    auto plugin = bundle.CreateInstance();
    ASSERT_NE(plugin, nullptr);
    kestrow_formats::ExpectLatencyAtEveryFactor(*plugin, false);
  }
}

}  // namespace
