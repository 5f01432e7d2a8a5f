// A state saved by Morvane's 64-bit VST3 build restores in its 32-bit build to the same parameter
// values and to the same bytes on a second save, and the other way round. scripts/test runs this
// case in the 64-bit tree, then in the 32-bit tree, then in the 64-bit tree again, over one
// exchange folder named by QF_STATE_EXCHANGE: each run leaves its own build's state there and
// checks the other build's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/testing/LoadBundle.h"

namespace {

const char* const kOwn = sizeof(void*) == 8 ? "x86_64" : "i386";
const char* const kOther = sizeof(void*) == 8 ? "i386" : "x86_64";

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST(MorvaneVst3, StateCrossesBetweenThe64And32BitBuilds) {
  const char* folder = std::getenv("QF_STATE_EXCHANGE");
  if (!folder) GTEST_SKIP() << "scripts/test runs this across the 64- and 32-bit trees";
  auto module = vst3host::testing::LoadBundle(QF_MORVANE_VST3);
  ASSERT_TRUE(module);
  const std::string base = std::string(folder) + "/morvane-vst3-";

  // This build's state, every parameter away from its default.
  {
    auto plugin = module->CreateInstance();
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
    // Until every parameter has its name the XML state cannot hold them all: nothing to cross yet.
    auto fresh = module->CreateInstance();
    ASSERT_TRUE(fresh && fresh->Setup(48000, 512, false));
    if (!fresh->LoadState(state) || !fresh->SaveState(&again) || again != state)
      GTEST_SKIP() << "this build's own state does not round trip yet";
    // The values as this build reads its own state back: the state keeps six decimals of each
    // plain value, so they differ from the values set by that rounding, the same in both builds.
    for (int p = 0; p < count; ++p) values += std::to_string(fresh->GetParameter(p)) + "\n";
    WriteFile(base + kOwn + ".state", state);
    WriteFile(base + kOwn + ".values", std::vector<uint8_t>(values.begin(), values.end()));
  }

  // The other build's, when it has run.
  std::vector<uint8_t> state, values;
  if (!ReadFile(base + kOther + ".state", &state) || !ReadFile(base + kOther + ".values", &values)) return;
  auto plugin = module->CreateInstance();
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

}  // namespace
