// Orrisan's RTAS build through our RTAS host side, in the 64-bit and the 32-bit tree.
#include <gtest/gtest.h>

#include "framework/core/IParamValue.h"
#include "platform/hosting/testing/StateExchange.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/rtas/host/testing/RenderStateEditorCheck.h"
#include "products/Orrisan/Orrisan.h"

namespace {

using rtas::FourCC;

class OrrisanRtas : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module = rtas::host::RtasModule::Load(QF_ORRISAN_RTAS, &error);
    ASSERT_TRUE(module) << error;
  }
  std::unique_ptr<rtas::host::RtasModule> module;
};

TEST_F(OrrisanRtas, DescribesAMonoAndAStereoType) {
  EXPECT_EQ(module->Group()->ProductName(), "Orrisan");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int i = 0; i < 2; ++i) {
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), FourCC("QV23"));
    EXPECT_EQ(type.InputStem(), i);
    EXPECT_EQ(type.OutputStem(), i);
  }
}

TEST_F(OrrisanRtas, ControlsRenderStateAndEditor) {
  auto instance = module->CreateInstanceOfType(1);
  ASSERT_TRUE(instance);
  ASSERT_TRUE(instance->Setup(48000, 1024, false));
  rtas::CEffectProcess& process = *instance->Process();
  // "Master Bypass", then one control per parameter, numbered as the product numbers them.
  Orrisan reference(nullptr);
  ASSERT_EQ(process.NumControls(), 1 + reference.NumParameters());
  EXPECT_EQ(process.ControlAt(1)->ID(), FourCC("bypa"));
  for (int i = 0; i < reference.NumParameters(); ++i)
    EXPECT_EQ(process.ControlAt(i + 2)->FullName(), reference.ParameterAt(i)->name);

  rtas::host::testing::ExpectRendersKeepsStateAndOpensEditor(*instance, 2);
}

// A state saved by the 64-bit build restores in the 32-bit one and the other way round.
TEST_F(OrrisanRtas, StateCrossesBetweenThe64And32BitBuilds) {
  hosting::testing::ExpectStateCrossesBuilds([&] { return module->CreateInstanceOfType(1); }, "orrisan-rtas");
}

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

BatteryTarget OrrisanTarget() {
  BatteryTarget target{"Orrisan", [] { return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_ORRISAN_RTAS)); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(OrrisanTarget()), hosting::testing::TargetName);

}  // namespace
