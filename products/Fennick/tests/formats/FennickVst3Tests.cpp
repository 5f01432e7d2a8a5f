// Fennick's VST3 bundle through our VST3 host side: the validation battery, and a sender and a
// receiver pairing up.
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/testing/LoadBundle.h"
#include "products/Fennick/tests/formats/FennickPairing.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Fennick", [] { return LoadBundle(QF_FENNICK_VST3); }}),
                         hosting::testing::TargetName);

TEST(FennickVst3, ASenderAndAReceiverPairUp) {
  auto module = LoadBundle(QF_FENNICK_VST3);
  ASSERT_NE(module, nullptr);
  auto sender = module->CreateInstance();
  auto receiver = module->CreateInstance();
  ASSERT_TRUE(sender && receiver);
  fennick_files::ExpectPairing(*sender, *receiver);
}

}  // namespace
