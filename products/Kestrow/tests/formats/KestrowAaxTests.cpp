// Kestrow's AAX build through our AAX host side: the validation battery on the mono stem format
// (the wrapper's own battery runs the widest with every product's file), and the latency at every
// factor.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "products/Kestrow/tests/formats/KestrowHostLatency.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

std::unique_ptr<hosting::HostedModule> Component(int component) {
  auto module = platform::AaxHostModule::Load(QF_KESTROW_AAX);
  if (module) module->SelectComponent(component);
  return std::unique_ptr<hosting::HostedModule>(std::move(module));
}

// AAX hosts never switch processing off and on.
INSTANTIATE_TEST_SUITE_P(Aax, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Kestrow1to1", [] { return Component(0); }, true, true,
                                                         false, false}),
                         hosting::testing::TargetName);

TEST(KestrowAax, TheLatencyAtEveryFactorIsTheImpulsesDelay) {
  auto module = Component(1);
  ASSERT_NE(module, nullptr);
  auto plugin = module->CreateInstance();
  ASSERT_NE(plugin, nullptr);
  kestrow_formats::ExpectLatencyAtEveryFactor(*plugin, false);
}

}  // namespace
