// Brivant's RTAS build through our RTAS host side.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/hosting/testing/ImpulseCheck.h"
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

// A limiter switched on while blocks run back to back: the latency the host reads moves from the
// next block on, and an impulse leaves where it says.
TEST(BrivantRtas, ALatencyChangeReachesTheHostAndMatchesTheImpulse) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_BRIVANT_RTAS, &error);
  ASSERT_TRUE(module) << error;
  auto instance = module->CreateInstanceOfType(1);
  ASSERT_TRUE(instance);
  ASSERT_TRUE(instance->Setup(48000, 256, false));
  ASSERT_TRUE(instance->SetActive(true));
  const auto parameters = instance->Parameters();
  int limiter = -1;
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == "Limit0 Off/On") limiter = int(i);
  ASSERT_GE(limiter, 0);
  constexpr int kFrames = 256;
  std::vector<float> left(kFrames), right(kFrames), side(kFrames), outL(kFrames), outR(kFrames);
  const float* in[] = {left.data(), right.data(), side.data()};
  float* out[] = {outL.data(), outR.data()};
  ASSERT_TRUE(instance->ProcessFloat(in, out, kFrames));
  EXPECT_EQ(instance->LatencySamples(), 0);
  ASSERT_TRUE(instance->SetParameter(limiter, 1.0, 0));
  ASSERT_TRUE(instance->ProcessFloat(in, out, kFrames));
  const int latency = instance->LatencySamples();
  EXPECT_GE(latency, 128);
  // The impulse at the start of a block, then silence until it has come out.
  left[0] = right[0] = 0.5f;
  std::vector<float> heard;
  for (int block = 0; block * kFrames < latency + kFrames; ++block) {
    ASSERT_TRUE(instance->ProcessFloat(in, out, kFrames));
    left[0] = right[0] = 0;
    heard.insert(heard.end(), outL.begin(), outL.end());
  }
  EXPECT_TRUE(hosting::testing::ImpulseAt(heard, size_t(latency)));
}

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

BatteryTarget BrivantTarget() {
  BatteryTarget target{"Brivant", [] { return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_BRIVANT_RTAS)); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(BrivantTarget()), hosting::testing::TargetName);

}  // namespace
