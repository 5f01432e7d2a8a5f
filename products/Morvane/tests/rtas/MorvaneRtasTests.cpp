// Morvane's RTAS build through our RTAS host side.
#include <gtest/gtest.h>

#include "framework/core/IParamValue.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/rtas/host/testing/RenderStateEditorCheck.h"
#include "products/Morvane/Morvane.h"

namespace {

using rtas::FourCC;

// Loads the built RTAS module anew for each test; if that fails, the loader's error text is
// reported and the test body does not run.
class MorvaneRtas : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module = rtas::host::RtasModule::Load(QF_MORVANE_RTAS, &error);
    ASSERT_TRUE(module) << error;
  }
  std::unique_ptr<rtas::host::RtasModule> module;
};

// Index 0 is the mono type and index 1 the stereo one, and the stem numbers follow the same index.
// Both share one product identifier.
TEST_F(MorvaneRtas, DescribesAMonoAndAStereoTypeWithTheSideChain) {
  EXPECT_EQ(module->Group()->ProductName(), "Morvane");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int i = 0; i < 2; ++i) {
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.TypeId(), i == 0 ? FourCC("EFN1") : FourCC("EFN2"));
    EXPECT_EQ(type.ProductId(), FourCC("QV34"));
    EXPECT_EQ(type.Category(), 1);
    EXPECT_EQ(type.InputStem(), i);
    EXPECT_EQ(type.OutputStem(), i);
    EXPECT_TRUE(type.HasGestalt(5));
  }
}

TEST_F(MorvaneRtas, ControlsRenderStateAndEditor) {
  auto instance = module->CreateInstanceOfType(1);
  ASSERT_TRUE(instance);
  ASSERT_TRUE(instance->Setup(48000, 1024, false));
  rtas::CEffectProcess& process = *instance->Process();
  // "Master Bypass", then one control per typed parameter, numbered as the product numbers them.
  Morvane reference(nullptr);
  // The reference is built directly, without RTAS, so it gives the expected controls. Controls
  // count from 1 and the bypass comes first, so parameter 0 is control 2. The loop below relies on
  // untyped parameters coming after all the typed ones.
  int typed = 0;
  for (int i = 0; i < reference.NumParameters(); ++i) typed += reference.ParameterAt(i)->type != kParamUntyped;
  ASSERT_EQ(process.NumControls(), 1 + typed);
  EXPECT_EQ(process.ControlAt(1)->ID(), FourCC("bypa"));
  for (int i = 0; i < typed; ++i) {
    EXPECT_EQ(process.ControlAt(i + 2)->ID(), 0x206C6420u + uint32_t(i));
    EXPECT_EQ(process.ControlAt(i + 2)->FullName(), reference.ParameterAt(i)->name);
  }

  rtas::host::testing::ExpectRendersKeepsStateAndOpensEditor(*instance, 3);
}

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

std::unique_ptr<hosting::HostedModule> LoadMorvane() { return rtas::host::RtasModule::Load(QF_MORVANE_RTAS); }

// The target carries the loading function rather than a loaded module. It declares that this build
// neither renders in doubles nor activates.
BatteryTarget MorvaneTarget() {
  BatteryTarget target{"Morvane", LoadMorvane};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

// Runs the shared battery with this one target.
INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(MorvaneTarget()), hosting::testing::TargetName);

}  // namespace
