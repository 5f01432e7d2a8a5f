// Nyssar's RTAS build through our RTAS host side: its one effect type and the validation battery.
#include <gtest/gtest.h>

#include <memory>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using rtas::FourCC;

TEST(NyssarRtas, OneStereoEffectType) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_NYSSAR_RTAS, &error);
  // Stops the test here, since everything below goes through the module; the load's error text is
  // printed with the failure.
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Nyssar");
  // Fatal as well: the reference below is bound to entry 0, which a count of 0 would not have.
  ASSERT_EQ(module->NumEffectTypes(), 1);
  const rtas::CEffectType& type = *module->Group()->EffectTypeAt(0);
  EXPECT_EQ(type.ProductId(), FourCC("QVPF"));
  EXPECT_EQ(type.Category(), 512);  // sound field
  EXPECT_EQ(type.InputStem(), 1);   // stereo
  EXPECT_EQ(type.OutputStem(), 1);
}

BatteryTarget Rtas() {
  // Only the loader is stored, so building the target while tests are registered opens no file;
  // each call loads the module and hands its ownership over as the host-neutral base type.
  BatteryTarget target{"Nyssar", [] {
                         return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_NYSSAR_RTAS));
                       }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(Rtas()), hosting::testing::TargetName);

}  // namespace
