// Stalvik's VST3 bundle through our VST3 host side: the validation battery and what a host reads
// of the class and its buses.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         // The analogue noise is drawn at random; the start-up fade plays once.
                         ::testing::Values(BatteryTarget{.name = "Stalvik",
                                                         .load = [] { return LoadBundle(QF_STALVIK_VST3); },
                                                         .deterministic = false,
                                                         .startupSeconds = 0.2}),
                         hosting::testing::TargetName);

TEST(StalvikVst3, ClassAndBusesAsAHostReadsThem) {
  auto module = LoadBundle(QF_STALVIK_VST3);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Stalvik");
  EXPECT_STREQ(info.subCategories, "Fx|Channel Strip");
  EXPECT_STREQ(info.version, "1.6.3");
  const uint8_t id[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F, 'Q', 'V', 'X', 'L', 'Q', 'V', 'P', 'E'};
  EXPECT_EQ(std::memcmp(info.cid.bytes, id, 16), 0);
  auto plugin = module->CreateInstance();
  ASSERT_NE(plugin, nullptr);
  const auto ins = plugin->InputBuses();
  ASSERT_EQ(ins.size(), 1u);
  EXPECT_EQ(ins[0].name, "Main Input");
  EXPECT_EQ(ins[0].channels, 2);
  ASSERT_EQ(plugin->OutputBuses().size(), 1u);
  EXPECT_EQ(plugin->OutputBuses()[0].channels, 2);
}

}  // namespace
