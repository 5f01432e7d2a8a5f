// Brivant's RTAS build through our RTAS host side.
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"

namespace {

using rtas::FourCC;

TEST(BrivantRtas, DescribesAMonoAndAStereoTypeWithTheSideChain) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_BRIVANT_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Brivant");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int i = 0; i < 2; ++i) {
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), FourCC("QV26"));
    EXPECT_EQ(type.InputStem(), i);
    EXPECT_EQ(type.OutputStem(), i);
  }
}

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

BatteryTarget BrivantTarget() {
  BatteryTarget target{"Brivant", [] { return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_BRIVANT_RTAS)); }};
  target.rendersDouble = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(BrivantTarget()), hosting::testing::TargetName);

}  // namespace
