// Palomet's RTAS build through our RTAS host side: the mono and the stereo type, each with a mono
// side-chain input the first side-chain mode rides on, and the validation battery on them.
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "products/Palomet/PalometParameters.h"

namespace {

using rtas::FourCC;

TEST(PalometRtas, DescribesAMonoAndAStereoTypeWithTheSideChainAndRendersBoth) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_PALOMET_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Palomet");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int type = 0; type < 2; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(module->Group()->EffectTypeAt(type)->ProductId(), FourCC("QVPD"));
    auto instance = module->CreateInstanceOfType(type);
    ASSERT_TRUE(instance);
    const auto ins = instance->InputBuses();
    ASSERT_EQ(ins.size(), 2u);
    EXPECT_EQ(ins[0].channels, type + 1);
    EXPECT_EQ(ins[1].channels, 1);
    EXPECT_TRUE(ins[1].sideChain);
    ASSERT_TRUE(instance->Setup(48000, 512, false));
    ASSERT_TRUE(instance->SetParameter(palomet::kMode, 0.5, 0));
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

BatteryTarget PalometTarget() {
  BatteryTarget target{
      "Palomet", [] { return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_PALOMET_RTAS)); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(PalometTarget()), hosting::testing::TargetName);

}  // namespace
