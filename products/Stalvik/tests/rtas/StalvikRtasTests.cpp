// Stalvik's RTAS build through our RTAS host side: the effect types it declares and the
// validation battery.
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"

namespace {

using rtas::FourCC;

TEST(StalvikRtas, DescribesAMonoAndAStereoType) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_STALVIK_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Stalvik");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int i = 0; i < 2; ++i) {
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), FourCC("QVPE"));
    EXPECT_EQ(type.Category(), 2);
    EXPECT_EQ(type.InputStem(), i);
    EXPECT_EQ(type.OutputStem(), i);
  }
}

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

BatteryTarget StalvikTarget() {
  BatteryTarget target{"Stalvik", [] { return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_STALVIK_RTAS)); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(StalvikTarget()), hosting::testing::TargetName);

}  // namespace
