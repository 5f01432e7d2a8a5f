// Kestrow's RTAS build through our RTAS host side: one effect type per channel layout, the
// validation battery on each, and the latency at every factor.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "products/Kestrow/tests/formats/KestrowHostLatency.h"

namespace {

using hosting::testing::BatteryTarget;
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

// The module's instances of one effect type.
class EffectType : public hosting::HostedModule {
 public:
  explicit EffectType(int type) : mModule(rtas::host::RtasModule::Load(QF_KESTROW_RTAS)), mType(type) {}
  std::unique_ptr<hosting::HostedPlugin> CreateInstance() override {
    return mModule ? mModule->CreateInstanceOfType(mType) : nullptr;
  }

 private:
  std::unique_ptr<rtas::host::RtasModule> mModule;
  int mType;
};

BatteryTarget Type(int type, const char* layout) {
  BatteryTarget target{std::string("Kestrow") + layout, [type] { return std::make_unique<EffectType>(type); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(Type(0, "1to1"), Type(1, "2to2")),
                         hosting::testing::TargetName);

TEST(KestrowRtas, TheLatencyAtEveryFactorIsTheImpulsesDelay) {
  EffectType stereo(1);
  auto plugin = stereo.CreateInstance();
  ASSERT_NE(plugin, nullptr);
  kestrow_formats::ExpectLatencyAtEveryFactor(*plugin, false);
}

}  // namespace
