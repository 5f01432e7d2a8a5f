// Heskel's RTAS build through our RTAS host side: its effect types and the validation battery.
#include <gtest/gtest.h>

#include <memory>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using rtas::FourCC;

// Loads the built module and reads its effect types straight from the group, with no instance
// made; both types must share one product id and differ in their stems.
TEST(HeskelRtas, AMonoAndAStereoEqualiserType) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_HESKEL_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Heskel");
  // Asserted, not expected: the loop below indexes by this count, so a wrong one has to end the
  // test first.
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int i = 0; i < 2; ++i) {
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), FourCC("QVP6"));
    EXPECT_EQ(type.Category(), 1);  // equaliser
    // The index doubles as the stem value: type 0 must give 0 for input and output, type 1 must
    // give 1.
    EXPECT_EQ(type.InputStem(), i);  // mono, then stereo
    EXPECT_EQ(type.OutputStem(), i);
  }
}

BatteryTarget Rtas() {
  BatteryTarget target{"Heskel", [] {
                         // Loading waits until the battery calls this, and each call loads anew.
                         return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_HESKEL_RTAS));
                       }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(Rtas()), hosting::testing::TargetName);

}  // namespace
