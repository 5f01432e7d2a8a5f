// Corvith's RTAS build through our RTAS host side: the mono and the stereo type, each with a mono
// side-chain input, and the validation battery on the stereo one with its side chain ("3-2").
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "products/Corvith/CorvithParameters.h"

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

// Both layouts, "2-1" and "3-2", render clean output from noise on the main and side-chain
// inputs, the detector listening to the side chain, and keep their state.
TEST(CorvithRtas, BothTypesRenderWithTheirSideChain) {
  auto module = rtas::host::RtasModule::Load(QF_CORVITH_RTAS);
  ASSERT_TRUE(module);
  for (int type = 0; type < 2; ++type) {
    SCOPED_TRACE(type);
    auto instance = module->CreateInstanceOfType(type);
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->Setup(48000, 512, false));
    EXPECT_EQ(instance->NumInputs(), type + 2);
    EXPECT_EQ(instance->NumOutputs(), type + 1);
    ASSERT_TRUE(instance->SetParameter(corvith::ksc_cfg, 1, 0));
    ASSERT_TRUE(instance->SetParameter(corvith::kThreshold_db, 0.3, 0));
    ASSERT_TRUE(instance->SetParameter(corvith::kRatio, 0.5, 0));
    for (int block = 0; block < 8; ++block) {
      bool ok = false;
      const auto out =
          hosting::testing::ProcessBlock(*instance, hosting::testing::Noise(type + 2, 512, 0.5, block), 512, &ok);
      ASSERT_TRUE(ok);
      ASSERT_TRUE(hosting::testing::CleanSignal(out, 512));
    }
    std::vector<uint8_t> state, again;
    ASSERT_TRUE(instance->SaveState(&state));
    ASSERT_TRUE(instance->LoadState(state));
    ASSERT_TRUE(instance->SaveState(&again));
    EXPECT_EQ(again, state);
  }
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
