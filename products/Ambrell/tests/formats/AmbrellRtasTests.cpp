// Ambrell's RTAS build through our RTAS host side: the mono and the stereo type, each with a mono
// side-chain input that Fix mode listens to, and the validation battery on the stereo one.
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"
#include "platform/rtas/host/testing/SideChainTypes.h"
#include "products/Ambrell/AmbrellParameters.h"

namespace {

TEST(AmbrellRtas, DescribesAMonoAndAStereoTypeWithTheSideChainAndRendersBoth) {
  rtas::host::testing::ExpectMonoAndStereoTypesWithASideChain(
      QF_AMBRELL_RTAS, "Ambrell", rtas::FourCC("QV14"),
      [](hosting::HostedPlugin& instance) { return instance.SetParameter(ambrell::kSideChainMode, 1, 0); });
}

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

BatteryTarget AmbrellTarget() {
  BatteryTarget target{
      "Ambrell", [] { return std::unique_ptr<hosting::HostedModule>(rtas::host::RtasModule::Load(QF_AMBRELL_RTAS)); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery, ::testing::Values(AmbrellTarget()), hosting::testing::TargetName);

}  // namespace
