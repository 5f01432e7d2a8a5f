// Tiverin's AAX build through our AAX host side: the validation battery on each stem format but
// the widest, which the wrapper's own battery runs with every product's file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/hosting/testing/ValidationBattery.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

// AAX hosts never switch processing off and on.
BatteryTarget Component(int component, const char* layout) {
  auto load = [component] { return platform::AaxHostModule::LoadComponent(QF_TIVERIN_AAX, component); };
  return {std::string("Tiverin") + layout, load, true, true, false, false};
}

INSTANTIATE_TEST_SUITE_P(Aax, ValidationBattery,
                         ::testing::Values(Component(0, "1to1"), Component(1, "2to2"), Component(2, "2to4"),
                                           Component(3, "2to6")),
                         hosting::testing::TargetName);

}  // namespace
