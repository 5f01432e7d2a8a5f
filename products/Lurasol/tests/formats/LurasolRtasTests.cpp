// Lurasol's RTAS build through our RTAS host side: its one effect type and the validation battery.
#include <gtest/gtest.h>

#include <memory>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using rtas::FourCC;

TEST(LurasolRtas, OneStereoEffectType) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_LURASOL_RTAS, &error);
  // A failed load ends the test here, with the loader's error text in the message, because every
  // check below goes through the module pointer.
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Lurasol");
  // Fatal on a mismatch, so that index 0 is only read when the one effect type exists.
  ASSERT_EQ(module->NumEffectTypes(), 1);
  const rtas::CEffectType& type = *module->Group()->EffectTypeAt(0);
  EXPECT_EQ(type.ProductId(), FourCC("QV19"));
  EXPECT_EQ(type.Category(), 1);  // equaliser
  EXPECT_EQ(type.InputStem(), 1);   // stereo
  EXPECT_EQ(type.OutputStem(), 1);
}

BatteryTarget Rtas() {
  BatteryTarget target{"Lurasol", [] {
                         // Each call loads the module anew; the explicit conversion makes the
                         // lambda return the base pointer, not one to RtasModule.
                         return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_LURASOL_RTAS));
                       }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

// Without an instantiation GoogleTest would run none of the battery's parameterized tests for this
// build.
INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(Rtas()), hosting::testing::TargetName);

}  // namespace
