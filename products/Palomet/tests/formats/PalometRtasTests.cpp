// Palomet's RTAS build through our RTAS host side: the mono and the stereo type, each with a mono
// side-chain input the first side-chain mode rides on, and the validation battery on each layout
// ("2-1" and "3-2").
#include <gtest/gtest.h>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/testing/RtasEffectTypeTarget.h"
#include "platform/rtas/host/testing/SideChainTypes.h"
#include "products/Palomet/PalometParameters.h"

namespace {

TEST(PalometRtas, DescribesAMonoAndAStereoTypeWithTheSideChainAndRendersBoth) {
  rtas::host::testing::ExpectMonoAndStereoTypesWithASideChain(
      QF_PALOMET_RTAS, "Palomet", rtas::FourCC("QVPD"),
      [](hosting::HostedPlugin& instance) { return instance.SetParameter(palomet::kMode, 0.5, 0); });
}

using hosting::testing::ValidationBattery;
using rtas::host::testing::EffectTypeTarget;

INSTANTIATE_TEST_SUITE_P(Rtas, ValidationBattery,
                         ::testing::Values(EffectTypeTarget(QF_PALOMET_RTAS, 0, "Palomet", "2to1"),
                                           EffectTypeTarget(QF_PALOMET_RTAS, 1, "Palomet", "3to2")),
                         hosting::testing::TargetName);

}  // namespace
