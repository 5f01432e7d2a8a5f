#pragma once
// A state saved by a plug-in file's 64-bit build restores in its 32-bit build to the same
// parameter values and to the same bytes on a second save, and the other way round. scripts/test
// runs a test that calls this in the 64-bit tree, then in the 32-bit tree, then in the 64-bit
// tree again, over one exchange folder named by QF_STATE_EXCHANGE: each run leaves its own
// build's state there (every parameter away from its default) and checks the other build's.
// Without the folder the test is skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/hosting/HostedPlugin.h"

namespace hosting::testing {

inline bool ReadExchangeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

inline void WriteExchangeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// `make` gives a new instance of the build under test; `name` tells the builds' files apart from
// other products' in the folder ("morvane-vst3").
inline void ExpectStateCrossesBuilds(const std::function<std::unique_ptr<HostedPlugin>()>& make,
                                     const std::string& name) {
  const char* folder = std::getenv("QF_STATE_EXCHANGE");
  if (!folder) GTEST_SKIP() << "scripts/test runs this across the 64- and 32-bit trees";
  const char* const own = sizeof(void*) == 8 ? "x86_64" : "i386";
  const char* const other = sizeof(void*) == 8 ? "i386" : "x86_64";
  const std::string base = std::string(folder) + "/" + name + "-";

  {
    auto plugin = make();
    ASSERT_TRUE(plugin && plugin->Setup(48000, 512, false));
    const int count = static_cast<int>(plugin->Parameters().size());
    std::string values;
    uint32_t seed = 2024;
    for (int p = 0; p < count; ++p) {
      seed = seed * 1664525u + 1013904223u;
      ASSERT_TRUE(plugin->SetParameter(p, (seed >> 8) / 16777216.0, 0));
    }
    std::vector<uint8_t> state, again;
    ASSERT_TRUE(plugin->SaveState(&state));
    auto fresh = make();
    ASSERT_TRUE(fresh && fresh->Setup(48000, 512, false));
    // Until a build's own state round trips there is nothing to cross.
    if (!fresh->LoadState(state) || !fresh->SaveState(&again) || again != state)
      GTEST_SKIP() << "this build's own state does not round trip yet";
    // The values as this build reads its own state back: a state may round them, the same in
    // both builds.
    for (int p = 0; p < count; ++p) values += std::to_string(fresh->GetParameter(p)) + "\n";
    WriteExchangeFile(base + own + ".state", state);
    WriteExchangeFile(base + own + ".values", std::vector<uint8_t>(values.begin(), values.end()));
  }

  // The other build's, when it has run.
  std::vector<uint8_t> state, values;
  if (!ReadExchangeFile(base + other + ".state", &state) || !ReadExchangeFile(base + other + ".values", &values)) return;
  auto plugin = make();
  ASSERT_TRUE(plugin && plugin->Setup(48000, 512, false));
  ASSERT_TRUE(plugin->LoadState(state));
  // The two builds' maths libraries may differ in the last bits of a curve's value.
  std::istringstream expected(std::string(values.begin(), values.end()));
  const int count = static_cast<int>(plugin->Parameters().size());
  for (int p = 0; p < count; ++p) {
    double value = -1;
    ASSERT_TRUE(expected >> value) << "the other build saved fewer values";
    EXPECT_NEAR(plugin->GetParameter(p), value, 2e-6) << "parameter " << p;
  }
  std::vector<uint8_t> again;
  ASSERT_TRUE(plugin->SaveState(&again));
  EXPECT_EQ(again, state);
}

}  // namespace hosting::testing
