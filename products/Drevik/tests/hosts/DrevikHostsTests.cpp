// Drevik's VST2 file and AAX bundle through our VST2 and AAX host sides: the latency at every
// factor and the cut states (their formats' tests run the validation battery on every product
// file).
#include <gtest/gtest.h>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/vst2/Vst2Module.h"
#include "products/Drevik/tests/hosts/DrevikHostChecks.h"

// The battery runs on these files in their formats' tests; here only its helpers are used.
namespace hosting::testing {
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ValidationBattery);
}  // namespace hosting::testing

namespace {

TEST(DrevikVst2, TheLatencyAtEveryFactorAndEveryCutOfTheState) {
  std::string error;
  auto module = vst2::Vst2Module::Load(QF_DREVIK_VST2, &error);
  ASSERT_NE(module, nullptr) << error;
  drevik_hosts::ExpectLatencyIsTheImpulsesDelayAtEveryFactor(*module, false);
  drevik_hosts::ExpectEveryCutOfTheStateRefused(*module);
}

TEST(DrevikAax, TheLatencyAtEveryFactorAndEveryCutOfTheState) {
  std::unique_ptr<hosting::HostedModule> module(platform::AaxHostModule::Load(QF_DREVIK_AAX));
  ASSERT_NE(module, nullptr);
  drevik_hosts::ExpectLatencyIsTheImpulsesDelayAtEveryFactor(*module, true);
  drevik_hosts::ExpectEveryCutOfTheStateRefused(*module);
}

}  // namespace
