// Halvora's VST3 bundle through our VST3 host side: the validation battery, and its editor
// opened by the host, measuring, at the size of its scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

std::unique_ptr<vst3host::Vst3Module> Load() {
  std::string error;
  auto module = vst3host::Vst3Module::Load(QF_HALVORA_VST3, "Quenfield Host", &error);
  EXPECT_NE(module, nullptr) << error;
  return module;
}

// The state's XML finds parameters by name, and two of Halvora's slots are never declared: the
// byte-for-byte round trip of randomised states is left out.
INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Halvora", [] { return Load(); }, true, false}),
                         hosting::testing::TargetName);

TEST(HalvoraVst3, ClassAsAHostReadsIt) {
  auto module = Load();
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Halvora");
  EXPECT_STREQ(info.subCategories, "Fx|Analyzer");
  EXPECT_STREQ(info.version, "2.0.5");
}

}  // namespace
