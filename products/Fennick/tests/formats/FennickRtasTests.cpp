// Fennick's RTAS build through our RTAS host side: the validation battery, and a sender and a
// receiver pairing up.
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "products/Fennick/tests/formats/FennickPairing.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

BatteryTarget FennickTarget() {
  BatteryTarget target{
      "Fennick", [] { return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_FENNICK_RTAS)); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(FennickTarget()), hosting::testing::TargetName);

TEST(FennickRtas, ASenderAndAReceiverPairUp) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_FENNICK_RTAS, &error);
  ASSERT_TRUE(module) << error;
  auto sender = module->CreateInstance();
  auto receiver = module->CreateInstance();
  ASSERT_TRUE(sender && receiver);
  fennick_files::ExpectPairing(*sender, *receiver);
}

}  // namespace
