// Pellinor's RTAS build through our RTAS host side.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "framework/core/IParamValue.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "products/Pellinor/Pellinor.h"

namespace {

using rtas::FourCC;

class PellinorRtas : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can use module without
  // checking it again.
  void SetUp() override {
    std::string error;
    module = rtas::host::RtasModule::Load(QF_PELLINOR_RTAS, &error);
    ASSERT_TRUE(module) << error;
  }
  std::unique_ptr<rtas::host::RtasModule> module;
};

TEST_F(PellinorRtas, DescribesAMonoAndAStereoType) {
  EXPECT_EQ(module->Group()->ProductName(), "Pellinor");
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int i = 0; i < 2; ++i) {
    // The index doubles as the stem value: type 0 has stem 0 on both sides and type 1 has stem 1,
    // under one product id.
    const rtas::CEffectType& type = *module->Group()->EffectTypeAt(i);
    EXPECT_EQ(type.ProductId(), FourCC("QV30"));
    EXPECT_EQ(type.InputStem(), i);
    EXPECT_EQ(type.OutputStem(), i);
  }
}

TEST_F(PellinorRtas, ControlsRenderStateAndEditor) {
  // Type 1 is the stereo one, which is why two channels go in and out below.
  auto instance = module->CreateInstanceOfType(1);
  ASSERT_TRUE(instance);
  ASSERT_TRUE(instance->Setup(48000, 1024, false));
  rtas::CEffectProcess& process = *instance->Process();
  // "Master Bypass", then one control per parameter, numbered as the product numbers them.
  Pellinor reference(nullptr);
  ASSERT_EQ(process.NumControls(), 1 + reference.NumParameters());
  // Controls are numbered from 1 and the bypass takes the first number, so parameter i is control
  // i + 2.
  EXPECT_EQ(process.ControlAt(1)->ID(), FourCC("bypa"));
  for (int i = 0; i < reference.NumParameters(); ++i)
    EXPECT_EQ(process.ControlAt(i + 2)->FullName(), reference.ParameterAt(i)->name);

  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::vector<double>> in(2, std::vector<double>(4096)), out(2, std::vector<double>(4096));
  for (auto& channel : in)
    for (double& x : channel) x = unit(random) - 0.5;
  std::vector<const double*> ins = {in[0].data(), in[1].data()};
  std::vector<double*> outs = {out[0].data(), out[1].data()};
  // Setup announced 1024 frames, so the last block is four times as long as promised and must
  // still come out finite.
  for (int frames : {1, 7, 64, 512, 1024, 4096}) {
    ASSERT_TRUE(instance->Process(ins.data(), outs.data(), frames));
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < frames; ++i) ASSERT_TRUE(std::isfinite(out[c][i])) << frames;
  }

  std::vector<uint8_t> saved, again;
  ASSERT_TRUE(instance->SaveState(&saved));
  const auto parameters = instance->Parameters();
  // Moves the parameters away from the saved state; otherwise a load that did nothing would also
  // save equal bytes.
  for (int i = 0; i < int(parameters.size()); ++i) instance->SetParameter(i, unit(random), 0);
  ASSERT_TRUE(instance->LoadState(saved));
  ASSERT_TRUE(instance->SaveState(&again));
  EXPECT_EQ(saved, again);

  // Opens and closes the editor repeatedly on one instance and renders a block each time while it
  // is open.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(instance->OpenEditor());
    ASSERT_TRUE(instance->Process(ins.data(), outs.data(), 256));
    instance->CloseEditor();
  }
}

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

BatteryTarget PellinorTarget() {
  // The battery gets a function rather than a module, so each call loads the module anew.
  BatteryTarget target{"Pellinor", [] { return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_PELLINOR_RTAS)); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

// Runs the shared battery's tests on this target, next to the tests written for Pellinor above.
INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(PellinorTarget()), hosting::testing::TargetName);

}  // namespace
