// Kestrow's RTAS build through our RTAS host side: one effect type per channel layout, the
// validation battery on each, and the latency at every factor.
#include <gtest/gtest.h>

#include <string>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/rtas/host/testing/RtasEffectTypeTarget.h"
#include "products/Kestrow/tests/formats/KestrowHostLatency.h"

namespace {

using hosting::testing::ValidationBattery;
using rtas::FourCC;

// The RTAS stem formats: mono 0, stereo 1.
TEST(KestrowRtas, OneEffectTypePerLayout) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_KESTROW_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Kestrow");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int i = 0; i < 2; ++i) {
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), FourCC("QV32"));
    EXPECT_EQ(type.Category(), 2);  // dynamics
    EXPECT_EQ(type.InputStem(), i);
    EXPECT_EQ(type.OutputStem(), i);
  }
}

hosting::testing::BatteryTarget Type(int type, const char* layout) {
  return rtas::host::testing::EffectTypeTarget(QF_KESTROW_RTAS, type, "Kestrow", layout);
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(Type(0, "1to1"), Type(1, "2to2")),
                         hosting::testing::TargetName);

TEST(KestrowRtas, TheLatencyAtEveryFactorIsTheImpulsesDelay) {
  auto stereo = rtas::host::RtasModule::LoadEffectType(QF_KESTROW_RTAS, 1);
  ASSERT_NE(stereo, nullptr);
  auto plugin = stereo->CreateInstance();
  ASSERT_NE(plugin, nullptr);
  kestrow_formats::ExpectLatencyAtEveryFactor(*plugin, false);
}

}  // namespace
