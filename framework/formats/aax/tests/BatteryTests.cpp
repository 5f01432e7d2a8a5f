// The checks every host side is held to, through the AAX host side, on every AAX file of the
// tree: the test product's and the products'.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/hosting/testing/ValidationBattery.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

std::vector<BatteryTarget> Targets() {
  std::vector<std::string> bundles{QF_AAX_TEST_BUNDLE};
#if defined(QF_AAX_PRODUCT_BUNDLES)
  for (const char* bundle : {QF_AAX_PRODUCT_BUNDLES}) bundles.push_back(bundle);
#endif
  std::vector<BatteryTarget> targets;
  for (const std::string& bundle : bundles) {
    std::string name = bundle.substr(bundle.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    auto load = [bundle] { return std::unique_ptr<hosting::HostedModule>(platform::AaxHostModule::Load(bundle)); };
    // A product's XML state finds parameters by name: its round trip waits until every
    // parameter has one.
    const bool named = name == "AaxTest" || name.starts_with("Morvane") || name.starts_with("Brivant") ||
                       name == "Pellinor" || name == "Vardune" || name == "Stalvik" || name == "Tiverin" ||
                       name == "Drevik" || name == "Kestrow" ||
                       name == "Corvith" || name == "Cavrel" || name == "Tesquel" || name == "Nyssar" ||
                       name == "Ulvandor" || name == "Fennick" || name == "Ambrell" || name == "Palomet" ||
                       name == "Gantrel" ||
                       name == "Heskel";
    // AAX hosts never switch processing off and on: they restart it with an offline render.
    // Brivant's analogue drift and Stalvik's analogue noise are drawn at random for each
    // instance; Stalvik fades in once after it is made.
    const bool stalvik = name == "Stalvik";
    targets.push_back({name, load, true, named, false, false, true, !name.starts_with("Brivant") && !stalvik,
                       stalvik ? 0.2 : 0.0});
  }
  return targets;
}

INSTANTIATE_TEST_SUITE_P(Aax, ValidationBattery, ::testing::ValuesIn(Targets()), hosting::testing::TargetName);

}  // namespace
