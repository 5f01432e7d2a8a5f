// Drevik's VST3 bundle through our VST3 host side: the validation battery, what a host reads of
// the class and its buses, and the latency at every factor.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"
#include "products/Drevik/tests/hosts/DrevikHostChecks.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

// The lambda binds the bundle's path, since the battery's loader takes no arguments.
INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Drevik", [] { return LoadBundle(QF_DREVIK_VST3); }, true}),
                         hosting::testing::TargetName);

TEST(DrevikVst3, ClassAndBusesAsAHostReadsThem) {
  auto module = LoadBundle(QF_DREVIK_VST3);
  ASSERT_NE(module, nullptr);
  // The count is asserted before element 0 is read; a bundle with no class would otherwise be
  // indexed out of range. Exactly one is expected, so an added class fails as well.
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Drevik");
  EXPECT_STREQ(info.subCategories, "Fx|Dynamics");
  EXPECT_STREQ(info.version, "1.3.9");
  // Hosts find a VST3 class by this id, so a changed byte would make existing projects lose the
  // plug-in. All 16 bytes are compared in the order they lie in memory.
  const uint8_t id[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F, 'Q', 'V', 'X', 'L', 'Q', 'V', '1', '8'};
  EXPECT_EQ(std::memcmp(info.cid.bytes, id, 16), 0);
  // Declared after the module, so it is destroyed first, while the module that created it is still
  // held.
  auto plugin = module->CreateInstance();
  ASSERT_NE(plugin, nullptr);
  const auto ins = plugin->InputBuses();
  ASSERT_EQ(ins.size(), 1u);
  EXPECT_EQ(ins[0].name, "Main Input");
  EXPECT_EQ(ins[0].channels, 2);
  // Asserted before the channel count is read from the first output bus, as for the input above.
  ASSERT_EQ(plugin->OutputBuses().size(), 1u);
  EXPECT_EQ(plugin->OutputBuses()[0].channels, 2);
}

TEST(DrevikVst3, TheLatencyIsTheImpulsesDelayAtEveryFactor) {
  auto module = LoadBundle(QF_DREVIK_VST3);
  ASSERT_NE(module, nullptr);
  drevik_hosts::ExpectLatencyIsTheImpulsesDelayAtEveryFactor(*module, true);
}

TEST(DrevikVst3, EveryCutOfTheSavedStateIsRefused) {
  auto module = LoadBundle(QF_DREVIK_VST3);
  ASSERT_NE(module, nullptr);
  drevik_hosts::ExpectEveryCutOfTheStateRefused(*module);
}

}  // namespace
