// Tesquel's AAX file through our AAX host side in its narrower channel layouts: the battery runs
// on each (the format's own battery runs the widest, 6-6, with every product's file).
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
  auto load = [component] { return platform::AaxHostModule::LoadComponent(QF_TESQUEL_AAX, component); };
  return {std::string("Tesquel") + layout, load, true, true, false, false};
}

INSTANTIATE_TEST_SUITE_P(Aax, ValidationBattery,
                         ::testing::Values(Component(0, "1to1"), Component(1, "2to2"), Component(2, "4to4"),
                                           Component(3, "5to5")),
                         hosting::testing::TargetName);

}  // namespace
