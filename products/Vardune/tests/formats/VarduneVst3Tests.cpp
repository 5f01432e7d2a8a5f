// Vardune's VST3 bundle through our VST3 host side: the validation battery, what a host reads
// of the class and its buses, and the side chain with the auxiliary bus active and not.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"
#include "products/Vardune/tests/formats/SideChainCheck.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Vardune", [] { return LoadBundle(QF_VARDUNE_VST3); }, true}),
                         hosting::testing::TargetName);

TEST(VarduneVst3, ClassBusesAndTheSideChainActiveOrNot) {
  auto module = LoadBundle(QF_VARDUNE_VST3);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Vardune");
  EXPECT_STREQ(info.version, "3.1.3");
  // The class ID is 16 raw bytes without a terminator, so its second half is compared with memcmp
  // rather than as a string.
  EXPECT_EQ(std::memcmp(info.cid.bytes + 8, "QVXLQV33", 8), 0);
  auto instance = module->CreateInstance();
  ASSERT_NE(instance, nullptr);
  // The cast reaches the calls specific to VST3, such as the buses and Component(). The pointer is
  // borrowed, and instance must outlive it.
  auto* plugin = static_cast<vst3host::Vst3Plugin*>(instance.get());
  const auto ins = plugin->InputBuses();
  ASSERT_EQ(ins.size(), 2u);
  EXPECT_EQ(ins[0].name, "Main Input");
  EXPECT_EQ(ins[0].channels, 2);
  EXPECT_EQ(ins[1].name, "Aux Input");
  EXPECT_EQ(ins[1].channels, 2);
  EXPECT_TRUE(ins[1].sideChain);
  ASSERT_EQ(plugin->OutputBuses().size(), 1u);
  EXPECT_EQ(plugin->OutputBuses()[0].channels, 2);

  for (bool active : {true, false}) {
    SCOPED_TRACE(active ? "side chain active" : "side chain inactive");
    // One instance serves both passes, so it is still active when the second begins. VST3 expects
    // bus activation and processing setup on an inactive component, which fixes the order:
    // deactivate, switch the bus, set up, activate.
    ASSERT_TRUE(plugin->SetActive(false));
    // Bus 1 is the "Aux Input" checked above; the main bus keeps its state.
    plugin->Component()->activateBus(vst3::kAudio, vst3::kInput, 1, active ? 1 : 0);
    ASSERT_TRUE(plugin->Setup(48000, 480, true));
    ASSERT_TRUE(plugin->SetActive(true));
    vardune_formats::ListenToTheSideChain(*plugin);
    const double change = vardune_formats::MainLevelChangeDb(2, [&](const auto& main, const auto& key) {
      // Channels of all input buses lie in one flat array, main left and right and then auxiliary
      // left and right. The key is passed even when its bus is inactive, so that pass shows that
      // its samples have no effect.
      const double* in[4] = {main.data(), main.data(), key.data(), key.data()};
      std::vector<std::vector<double>> out(2, std::vector<double>(main.size()));
      double* o[2] = {out[0].data(), out[1].data()};
      EXPECT_TRUE(plugin->Process(in, o, static_cast<int>(main.size())));
      return out;
    });
    if (active) {
      // A fall of more than 10 dB shows that the key drives band 4, since the main tone alone
      // stays 20 dB under the threshold.
      EXPECT_LT(change, -10);
    } else {
      EXPECT_NEAR(change, 0, 0.1);
    }
  }
}

}  // namespace
