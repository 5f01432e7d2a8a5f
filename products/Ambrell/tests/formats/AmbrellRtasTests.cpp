// Ambrell's RTAS build through our RTAS host side: the mono and the stereo type, each with a mono
// side-chain input that Fix mode listens to, and the validation battery on the stereo one.
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "products/Ambrell/AmbrellParameters.h"

namespace {

using rtas::FourCC;

TEST(AmbrellRtas, DescribesAMonoAndAStereoTypeWithTheSideChainAndRendersBoth) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_AMBRELL_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Ambrell");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int type = 0; type < 2; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(module->Group()->EffectTypeAt(type)->ProductId(), FourCC("QV14"));
    auto instance = module->CreateInstanceOfType(type);
    ASSERT_TRUE(instance);
    const auto ins = instance->InputBuses();
    ASSERT_EQ(ins.size(), 2u);
    EXPECT_EQ(ins[0].channels, type + 1);
    EXPECT_EQ(ins[1].channels, 1);
    EXPECT_TRUE(ins[1].sideChain);
    ASSERT_TRUE(instance->Setup(48000, 512, false));
    ASSERT_TRUE(instance->SetParameter(ambrell::kSideChainMode, 1, 0));
    for (int block = 0; block < 8; ++block) {
      bool ok = false;
      const auto out =
          hosting::testing::ProcessBlock(*instance, hosting::testing::Noise(type + 2, 512, 0.5, block), 512, &ok);
      ASSERT_TRUE(ok);
      ASSERT_TRUE(hosting::testing::CleanSignal(out, 512));
    }
  }
}

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

BatteryTarget AmbrellTarget() {
  BatteryTarget target{
      "Ambrell", [] { return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_AMBRELL_RTAS)); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(AmbrellTarget()), hosting::testing::TargetName);

}  // namespace
