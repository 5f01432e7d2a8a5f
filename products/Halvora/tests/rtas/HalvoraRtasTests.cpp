// Halvora's RTAS build through our RTAS host side: the validation battery, and its editor opened
// and closed while it meters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

std::unique_ptr<hosting::HostedModule> LoadHalvora() { return rtas::host::RtasModule::Load(QF_HALVORA_RTAS); }

BatteryTarget HalvoraTarget() {
  // The XML state finds parameters by name and two of Halvora's slots have none: no round trip.
  BatteryTarget target{"Halvora", LoadHalvora, true, false};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(HalvoraTarget()), hosting::testing::TargetName);

TEST(HalvoraRtas, MetersWithItsEditorOpenedAndClosed) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_HALVORA_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Halvora");
  ASSERT_GE(module->NumEffectTypes(), 2);
  auto instance = module->CreateInstanceOfType(1);
  ASSERT_TRUE(instance);
  ASSERT_TRUE(instance->Setup(48000, 1024, false));
  std::vector<std::vector<double>> in(2, std::vector<double>(1024)), out(2, std::vector<double>(1024));
  std::vector<const double*> ins = {in[0].data(), in[1].data()};
  std::vector<double*> outs = {out[0].data(), out[1].data()};
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(instance->OpenEditor());
    for (int c = 0; c < 2; ++c)
      for (int t = 0; t < 1024; ++t) in[c][t] = 0.1 * std::sin(2.0 * M_PI * 1000.0 * (i * 1024 + t) / 48000.0);
    ASSERT_TRUE(instance->Process(ins.data(), outs.data(), 1024));
    instance->CloseEditor();
  }
  for (int t = 0; t < 1024; ++t) ASSERT_TRUE(std::isfinite(out[0][t]));
}

}  // namespace
