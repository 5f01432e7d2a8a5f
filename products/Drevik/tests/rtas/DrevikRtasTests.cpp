// Drevik's RTAS build through our RTAS host side: the effect types it declares, the validation
// battery and the latency at every factor.
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "products/Drevik/tests/hosts/DrevikHostChecks.h"

namespace {

using rtas::FourCC;

// Takes no arguments so that it can be handed to the battery as its loader and also called by the
// tests; the error text is dropped here, so a caller learns of a failed load only from a null
// pointer.
std::unique_ptr<hosting::HostedModule> LoadDrevik() {
  return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_DREVIK_RTAS));
}

TEST(DrevikRtas, DescribesAMonoAndAStereoType) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_DREVIK_RTAS, &error);
  // Fatal on purpose: the lines below dereference the module, so a failed load has to end the test
  // here with its reason.
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Drevik");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  // The index doubles as the expected stem code: type 0 must report 0 for input and output, type 1
  // must report 1 for both, so the two types in swapped order fail too.
  for (int i = 0; i < 2; ++i) {
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), FourCC("QV18"));
    EXPECT_EQ(type.Category(), 2);
    EXPECT_EQ(type.InputStem(), i);
    EXPECT_EQ(type.OutputStem(), i);
  }
}

TEST(DrevikRtas, TheLatencyIsTheImpulsesDelayAtEveryFactor) {
  auto module = LoadDrevik();
  ASSERT_NE(module, nullptr);
  drevik_hosts::ExpectLatencyIsTheImpulsesDelayAtEveryFactor(*module, false);
}

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

// The target keeps the loader itself, not a loaded module; the two switches cleared below depart
// from what the name and loader alone would give.
BatteryTarget DrevikTarget() {
  BatteryTarget target{"Drevik", LoadDrevik};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(DrevikTarget()), hosting::testing::TargetName);

TEST(DrevikRtas, EveryCutOfTheSavedStateIsRefused) {
  auto module = LoadDrevik();
  ASSERT_NE(module, nullptr);
  drevik_hosts::ExpectEveryCutOfTheStateRefused(*module);
}

}  // namespace
