// Heskel's VST3 bundle through our VST3 host side: the class and its buses as a host reads them,
// and the validation battery.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Heskel", [] { return LoadBundle(QF_HESKEL_VST3); }}),
                         hosting::testing::TargetName);

TEST(HeskelVst3, ClassAndBusesAsAHostReadsThem) {
  auto module = LoadBundle(QF_HESKEL_VST3);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Heskel");
  EXPECT_STREQ(info.subCategories, "Fx");
  EXPECT_STREQ(info.version, "1.4.8");
  const uint8_t tail[8] = {'Q', 'V', 'X', 'L', 'Q', 'V', 'P', '6'};
  EXPECT_EQ(std::memcmp(info.cid.bytes + 8, tail, 8), 0);
  auto instance = module->CreateInstance();
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(instance->InputBuses().size(), 1u);
  EXPECT_EQ(instance->InputBuses()[0].channels, 2);
  ASSERT_EQ(instance->OutputBuses().size(), 1u);
  EXPECT_EQ(instance->OutputBuses()[0].channels, 2);
  // The leading thirteen: the placeholder and the LED's value are no host's.
  EXPECT_EQ(instance->Parameters().size(), 13u);
  ASSERT_EQ(instance->NumPrograms(), 2);
  EXPECT_EQ(instance->ProgramName(0), "Default");
  EXPECT_EQ(instance->ProgramName(1), "Full Reset");
}

}  // namespace
