/*
 * Loads fxp programs into StateTestPlugin, from files and from memory, and compares the parameter
 * values, slot names and flags that result. A parameter list carries normalised values, which are
 * scaled to the range of each parameter, while a chunk goes to the state reader as it is. Files
 * that must be refused are tried on a new plug-in each, which has to stay as it was built.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"
#include "framework/core/tests/TempFolder.h"

namespace {

using Values = std::vector<double>;
// The values of a newly built StateTestPlugin; equality with them shows that a refused file set
// nothing.
const Values kDefaults = {0.0, 1.0, 0.0, 1.0};

const int32_t kId = FourCharCode("Mrvn");

TEST(FxpLoad, ParameterListSetsNormalisedValuesIntoTheCurrentSlot) {
  TempFolder folder;
  folder.Write("p.fxp", Fxp("FxCk", kId, 4, BigEndianFloats({0.75f, 0.5f, 1.0f, 0.0f})));
  StateTestPlugin plugin;
  ASSERT_TRUE(plugin.LoadFxpFile((folder.Path() + "p.fxp").c_str(), false));
  EXPECT_EQ(plugin.Values(), (Values{12.0, 1.0, 1.0, 0.5}));  // 0.5 of a 3-value enumeration is 1
  EXPECT_STREQ(plugin.PresetName(0), "Loaded");
  // One refresh for the whole load, not one for each of the four parameters.
  EXPECT_EQ(plugin.CallsOf(HostCallKind::RequestRefresh).size(), 1u);
}

TEST(FxpLoad, RtasBuildNamesTheSlotAfterTheFile) {
  TempFolder folder;
  folder.Write("Warm Vocal.fxp", Fxp("FxCk", kId, 4, BigEndianFloats({0.75f, 0.5f, 1.0f, 0.0f})));
  StateTestPlugin plugin(false, 2, kFormatRTAS);
  // Selects the second slot, so that the checks on slot 1 show the load following currentPreset.
  plugin.currentPreset = 1;
  ASSERT_TRUE(plugin.LoadFxpFile((folder.Path() + "Warm Vocal.fxp").c_str(), false));
  EXPECT_STREQ(plugin.PresetName(1), "Warm Vocal");
  EXPECT_TRUE(plugin.PresetAt(1)->initialised);
  EXPECT_EQ(plugin.Values(), (Values{12.0, 1.0, 1.0, 0.5}));
}

TEST(FxpLoad, ChunkGoesThroughTheStateReader) {
  std::string state;
  for (double v : {3.0, 2.0, 1.0, 1.5}) state += Double(v);
  // The state must load the same with and without the 8 bytes in front. It is 32 bytes long alone
  // and 40 with them, so the size of 99 is wrong both times and the load must not depend on it.
  for (const std::string& wrapper : {std::string(), Int32(0x70666674) + Int32(1)}) {
    const Bytes file(Fxp("FPCh", kId, 4, BigEndian(99) + wrapper + state));
    StateTestPlugin plugin;
    ASSERT_TRUE(plugin.LoadFxpData(file, false));
    EXPECT_EQ(plugin.Values(), (Values{3.0, 2.0, 1.0, 1.5}));
    EXPECT_STREQ(plugin.PresetName(0), "Loaded");
  }
}

// The damaged chunk holds two of the four doubles. Its first, 1.0, differs from the default 0.0,
// so a load that kept values read before the end was reached would show in the comparison.
TEST(FxpLoad, RefusedFilesChangeNothing) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"another plug-in", Fxp("FxCk", kId + 1, 4, BigEndianFloats({1, 1, 1, 1}))},
      {"another parameter count", Fxp("FxCk", kId, 3, BigEndianFloats({1, 1, 1}))},
      {"values cut short", Fxp("FxCk", kId, 4, BigEndianFloats({1, 1, 1}))},
      {"damaged chunk", Fxp("FPCh", kId, 4, BigEndian(16) + Double(1.0) + Double(1.0))},
      {"header cut short", Fxp("FxCk", kId, 4, "").substr(0, 40)},
  };
  for (const auto& c : cases) {
    const Bytes file(c.bytes);
    StateTestPlugin plugin;
    EXPECT_FALSE(plugin.LoadFxpData(file, false)) << c.what;
    EXPECT_EQ(plugin.Values(), kDefaults) << c.what;
    EXPECT_STREQ(plugin.PresetName(0), "empty 0") << c.what;
    EXPECT_FALSE(plugin.PresetAt(0)->initialised) << c.what;
  }
  // The 32 bytes would be enough for four doubles; the refusal comes from doesChunks being off.
  StateTestPlugin noChunks(false);
  noChunks.doesChunks = false;
  EXPECT_FALSE(noChunks.LoadFxpData(Bytes(Fxp("FPCh", kId, 4, BigEndian(0) + std::string(32, '\0'))), false));
  EXPECT_FALSE(noChunks.LoadFxpFile("/no/such/file.fxp", false));
}

}  // namespace
