// Stalvik's RTAS build through our RTAS host side: the effect types it declares and the
// validation battery.
#include <gtest/gtest.h>

#include <mutex>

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

// A host's "Pos0" that would place the EQ twice is repaired by the swap: on the host's idle call
// the repaired slot's control takes its value, without a touch (no edit a host would record).
TEST(StalvikRtas, ARoutingRepairReachesTheControlsWithoutATouch) {
  auto module = rtas::host::RtasModule::Load(QF_STALVIK_RTAS);
  ASSERT_TRUE(module);
  auto instance = module->CreateInstanceOfType(1);
  ASSERT_TRUE(instance);
  ASSERT_TRUE(instance->Setup(48000, 256, false));
  const auto parameters = instance->Parameters();
  int first = -1;
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == "Pos0") first = int(i);
  ASSERT_GE(first, 0);
  {
    std::lock_guard<std::mutex> hold(rtas::host::Services().lock);
    rtas::host::Services().notices.clear();
  }
  ASSERT_TRUE(instance->SetParameter(first, 3.0 / 5.0, 0));  // the EQ, which slot 3 holds
  instance->Process()->RunLibraryIdle();
  EXPECT_NEAR(instance->GetParameter(first + 3), 0.0, 1e-6);
  std::lock_guard<std::mutex> hold(rtas::host::Services().lock);
  bool automated = false;
  for (const auto& notice : rtas::host::Services().notices) {
    EXPECT_EQ(notice.kind, rtas::host::HostServices::ControlNotice::Automate) << notice.controlIndex;
    automated |= notice.controlIndex == first + 3 + 2 && notice.value == 0;
  }
  EXPECT_TRUE(automated);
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
