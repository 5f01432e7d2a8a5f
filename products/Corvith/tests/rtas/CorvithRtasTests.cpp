// Corvith's RTAS build through our RTAS host side: the mono and the stereo type, each with a mono
// side-chain input, and the validation battery on the stereo one with its side chain ("3-2").
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"

namespace {

using rtas::FourCC;

TEST(CorvithRtas, DescribesAMonoAndAStereoTypeWithTheSideChain) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_CORVITH_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Corvith");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int i = 0; i < 2; ++i) {
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), FourCC("QVP2"));
    EXPECT_EQ(type.Category(), 2);
    EXPECT_EQ(type.InputStem(), i);
    EXPECT_EQ(type.OutputStem(), i);
    EXPECT_TRUE(type.HasGestalt(5));
  }
  auto stereo = module->CreateInstance();
  ASSERT_TRUE(stereo);
  const auto ins = stereo->InputBuses();
  ASSERT_EQ(ins.size(), 2u);
  EXPECT_EQ(ins[0].channels, 2);
  EXPECT_EQ(ins[1].channels, 1);
  EXPECT_TRUE(ins[1].sideChain);
  EXPECT_EQ(stereo->OutputBuses()[0].channels, 2);
}

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

BatteryTarget CorvithTarget() {
  BatteryTarget target{
      "Corvith", [] { return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_CORVITH_RTAS)); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(CorvithTarget()), hosting::testing::TargetName);

}  // namespace
