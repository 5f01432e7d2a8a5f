// The checks every host side is held to, through the VST2 host side, on every VST2 file of the
// tree: the test product's two builds and the products'.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/formats/vst2/tests/Vst2TestFiles.h"
#include "platform/hosting/testing/ValidationBattery.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

std::vector<BatteryTarget> Targets() {
  std::vector<BatteryTarget> targets;
  for (const char* path : kBatteryFiles) {
    std::string name = path;
    name = name.substr(name.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    BatteryTarget target{name, [path] { return std::unique_ptr<hosting::HostedModule>(LoadTestModule(path)); }, true};
    // Brivant's analogue drift and Stalvik's analogue noise are drawn at random for each
    // instance, as is the noise of Corvith's "Vintage" gain stages (from the generator each new
    // instance seeds); Stalvik fades in once after it is made.
    target.deterministic = !name.starts_with("Brivant") && name != "Stalvik" && !name.starts_with("Corvith");
    if (name == "Stalvik") target.startupSeconds = 0.2;
    target.stateHoldsProgram = false;
    targets.push_back(target);
  }
  return targets;
}

INSTANTIATE_TEST_SUITE_P(Vst2, ValidationBattery, ::testing::ValuesIn(Targets()), hosting::testing::TargetName);

}  // namespace
