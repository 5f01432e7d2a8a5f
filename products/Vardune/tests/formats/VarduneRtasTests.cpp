// Vardune's RTAS build through our RTAS host side: the validation battery, and the key of the
// mono and the stereo type, connected and not.
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "products/Vardune/tests/formats/SideChainCheck.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

std::unique_ptr<hosting::HostedModule> LoadVardune() { return rtas::host::RtasModule::Load(QF_VARDUNE_RTAS); }

// Describes the build to the battery. The two fields set after the braces replace whatever
// BatteryTarget starts them with, so the battery neither renders in double nor activates this
// target.
BatteryTarget VarduneTarget() {
  BatteryTarget target{"Vardune", LoadVardune, true, true};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(VarduneTarget()), hosting::testing::TargetName);

TEST(VarduneRtas, TheKeyOfTheMonoAndTheStereoTypeConnectedOrNot) {
  std::string error;
  auto module = rtas::host::RtasModule::Load(QF_VARDUNE_RTAS, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), "Vardune");
  // The loop below creates types 0 and 1 by index and reads type + 1 as the channel count, so the
  // count must be settled first.
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int type : {0, 1}) {
    for (bool connected : {true, false}) {
      SCOPED_TRACE(testing::Message() << "type " << type << (connected ? ", key connected" : ", no key"));
      auto instance = module->CreateInstanceOfType(type);
      ASSERT_TRUE(instance);
      ASSERT_TRUE(instance->Setup(48000, 480, false));
      // Only this call separates the two passes, because the key's samples are handed to Process
      // in both.
      instance->ConnectSideChain(connected);
      vardune_formats::ListenToTheSideChain(*instance);
      const int channels = type + 1;
      const double change = vardune_formats::MainLevelChangeDb(channels, [&](const auto& main, const auto& key) {
        // The host's arrays for every input; an unconnected key does not reach the plug-in.
        std::vector<const double*> in(size_t(channels), main.data());
        // The key follows the main channels: type 0 passes main, key and type 1 passes main, main,
        // key.
        in.push_back(key.data());
        std::vector<std::vector<double>> out(size_t(channels), std::vector<double>(main.size()));
        std::vector<double*> o;
        for (auto& channel : out) o.push_back(channel.data());
        // EXPECT is needed here, as an ASSERT returns without a value and would not compile in a
        // lambda that returns the output.
        EXPECT_TRUE(instance->Process(in.data(), o.data(), static_cast<int>(main.size())));
        return out;
      });
      if (connected) {
        EXPECT_LT(change, -10);
      } else {
        // Without the key the band hears only the -40 dB tone, under its threshold of -20, so the
        // level must stay within 0.1 dB.
        EXPECT_NEAR(change, 0, 0.1);
      }
    }
  }
}

}  // namespace
