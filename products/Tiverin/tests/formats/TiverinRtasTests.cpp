// Tiverin's RTAS build through our RTAS host side: one effect type per channel layout, and the
// validation battery on each.
#include <gtest/gtest.h>

#include <string>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/rtas/host/testing/RtasEffectTypeTarget.h"

namespace {

using hosting::testing::ValidationBattery;
using rtas::FourCC;

// The RTAS stem formats: mono 0, stereo 1, quad 3, 5.1 6, 7.1 12.
TEST(TiverinRtas, OneEffectTypePerLayout) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_TIVERIN_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Tiverin");
  ASSERT_EQ(module->NumEffectTypes(), 5);
  const int stems[5][2] = {{0, 0}, {1, 1}, {1, 3}, {1, 6}, {1, 12}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), FourCC("QV13"));
    EXPECT_EQ(type.Category(), 1);  // EQ
    EXPECT_EQ(type.InputStem(), stems[i][0]);
    EXPECT_EQ(type.OutputStem(), stems[i][1]);
  }
}

hosting::testing::BatteryTarget Type(int type, const char* layout) {
  return rtas::host::testing::EffectTypeTarget(QF_TIVERIN_RTAS, type, "Tiverin", layout);
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery,
                         ::testing::Values(Type(0, "1to1"), Type(1, "2to2"), Type(2, "2to4"), Type(3, "2to6"),
                                           Type(4, "2to8")),
                         hosting::testing::TargetName);

}  // namespace
