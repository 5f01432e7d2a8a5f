// Gantrel's RTAS build through our RTAS host side: a mono and a stereo effect type and the
// validation battery on each.
#include <gtest/gtest.h>

#include <string>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/rtas/host/testing/RtasEffectTypeTarget.h"

namespace {

using hosting::testing::ValidationBattery;
using rtas::FourCC;

// The RTAS stem formats: mono 0, stereo 1.
TEST(GantrelRtas, OneEffectTypePerLayout) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_GANTREL_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Gantrel");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int i = 0; i < 2; ++i) {
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), FourCC("QV25"));
    EXPECT_EQ(type.Category(), 2);  // dynamics
    EXPECT_EQ(type.InputStem(), i);
    EXPECT_EQ(type.OutputStem(), i);
  }
}

hosting::testing::BatteryTarget Type(int type, const char* layout) {
  return rtas::host::testing::EffectTypeTarget(QF_GANTREL_RTAS, type, "Gantrel", layout);
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(Type(0, "1to1"), Type(1, "2to2")),
                         hosting::testing::TargetName);

}  // namespace
