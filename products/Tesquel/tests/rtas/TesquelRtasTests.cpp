// Tesquel's RTAS build through our RTAS host side: one effect type per channel layout, and the
// validation battery on each.
#include <gtest/gtest.h>

#include <string>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/rtas/host/testing/RtasEffectTypeTarget.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

// The RTAS stem formats: mono 0, stereo 1, quad 3, 5.0 5, 5.1 6.
TEST(TesquelRtas, OneEffectTypePerLayout) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_TESQUEL_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Tesquel");
  ASSERT_EQ(module->NumEffectTypes(), 5);
  const int stems[5] = {0, 1, 3, 5, 6};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), rtas::FourCC("QV24"));
    EXPECT_EQ(type.InputStem(), stems[i]);
    EXPECT_EQ(type.OutputStem(), stems[i]);
  }
}

BatteryTarget Type(int type, const char* layout) {
  return rtas::host::testing::EffectTypeTarget(QF_TESQUEL_RTAS, type, "Tesquel", layout);
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery,
                         ::testing::Values(Type(0, "1to1"), Type(1, "2to2"), Type(2, "4to4"), Type(3, "5to5"),
                                           Type(4, "6to6")),
                         hosting::testing::TargetName);

}  // namespace
