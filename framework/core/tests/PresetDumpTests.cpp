// Selecting and rewriting slots by name and index, and the preset source lines, compared byte
// for byte with the files in tests/data.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/PresetParamEntry.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"
#include "framework/core/tests/TempFolder.h"

namespace {

std::string Expected(const char* name) {
  std::ifstream in(std::string(QF_TEST_SOURCE_DIR "/tests/data/") + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One parameter of each kind the value texts tell apart.
class DumpPlugin : public RecordingWrapper {
 public:
  DumpPlugin() : RecordingWrapper(4, "2-2", 0, kFormatRTAS) {
    ParameterAt(0)->DefineBool("Switch", false);
    ParameterAt(1)->DefineInt("Steps", 0, 0, 10);
    ParameterAt(2)->DefineEnum("Shape", 0, 4);
    ParameterAt(3)->DefineDouble("Amount", 0.0, 0.0, 1.0, 0.01);
  }
};

void SetChunk(PresetRecord* record, const std::string& bytes) {
  record->chunk.Resize(0, false);
  record->chunk.AppendBytes(bytes.data(), static_cast<int>(bytes.size()));
  record->initialised = true;
}

TEST(PresetDumps, NamedParamsLineHasEveryValueInItsKindsText) {
  DumpPlugin plugin;
  plugin.ParameterAt(0)->value = 0.5;  // at least 0.5 is true
  plugin.ParameterAt(1)->value = 3.7;  // whole numbers truncated
  plugin.ParameterAt(2)->value = 2.0;
  plugin.ParameterAt(3)->value = 0.25;
  const char* names[] = {"kSwitch", "kSteps", "kShape", "kAmount"};
  TempFolder folder;
  ASSERT_TRUE(plugin.DumpNamedParamsPreset((folder.Path() + "named.txt").c_str(), names));
  EXPECT_EQ(folder.Read("named.txt"), Expected("NamedParamsPreset.txt"));
  EXPECT_FALSE(plugin.DumpNamedParamsPreset((folder.Path() + "none/named.txt").c_str(), names));
  EXPECT_FALSE(plugin.DumpNamedParamsPreset((folder.Path() + "x.txt").c_str(), nullptr));
}

TEST(PresetDumps, BlobLinesCarryTheWholeEncodingAndTheByteCount) {
  StateTestPlugin plugin(false, 3);
  SetChunk(plugin.PresetAt(0), "abcd");
  plugin.SetPresetName(0, "Warm");
  plugin.SetPresetName(1, "Empty");
  SetChunk(plugin.PresetAt(2), std::string("\xff\xef\x00", 3));
  plugin.SetPresetName(2, "Bright");
  TempFolder folder;
  const std::string current = folder.Path() + "current.txt", all = folder.Path() + "all.txt";
  ASSERT_TRUE(plugin.DumpCurrentPresetBlob(current.c_str()));
  EXPECT_EQ(folder.Read("current.txt"), Expected("CurrentPresetBlob.txt"));
  ASSERT_TRUE(plugin.DumpAllPresetBlobs(all.c_str()));
  EXPECT_EQ(folder.Read("all.txt"), Expected("AllPresetBlobs.txt"));

  // A current index that names no slot writes no file at all.
  std::remove(current.c_str());
  plugin.currentPreset = 3;
  EXPECT_FALSE(plugin.DumpCurrentPresetBlob(current.c_str()));
  EXPECT_FALSE(std::ifstream(current).good());

  // A long chunk is encoded whole: 4 characters for every 3 bytes.
  SetChunk(plugin.PresetAt(1), std::string(30000, 'x'));
  ASSERT_TRUE(plugin.DumpAllPresetBlobs(all.c_str()));
  std::string encoded;
  for (int i = 0; i < 10000; ++i) encoded += "eHh4";
  EXPECT_NE(folder.Read("all.txt").find("MakePresetFromBlob(\"Empty\", \"" + encoded + "\", 30000);\r\n"),
            std::string::npos);

  // No slots: an empty file.
  StateTestPlugin none(false, 0);
  ASSERT_TRUE(none.DumpAllPresetBlobs(all.c_str()));
  EXPECT_EQ(folder.Read("all.txt"), "");
}

TEST(PresetDumps, PresetDumpWritesTheTablesEntriesAsOneCallWithLfLines) {
  DumpPlugin plugin;
  plugin.ParameterAt(1)->value = 7.9;  // whole numbers truncated
  plugin.ParameterAt(2)->value = 3.0;
  plugin.ParameterAt(3)->value = 0.3;
  // The switch's kind is none a dump writes: neither written nor counted, since the pasted call
  // reads as many pairs as the count says; the last written entry ends the list without a comma.
  constexpr PresetParamEntry kTable[] = {{"kSteps", 1, 2, "%d"},
                                         {"kShape", 2, 3, "%d"},
                                         {"kAmount", 3, 4, "%.1lf"},
                                         {"kSwitch", 0, 1, "%d"},
                                         {nullptr, 0, 0, nullptr}};
  const std::string t7 = "\t\t\t\t\t\t\t";
  const std::string body = "MakePresetFromNamedParams(\"xxx\",\n" + t7 + "3,\n" + t7 + "kSteps,\t\t\t\t7,\n" + t7 +
                           "kShape,\t\t\t\t3,\n" + t7 + "kAmount,\t\t\t\t0.3\n" + t7 + ");\n";
  TempFolder folder;
  ASSERT_TRUE(plugin.WritePresetDump(folder.Path().c_str(), kTable, false));
  EXPECT_EQ(folder.Read("preset.txt"), body);
  // A folder without its separator; the count line first; the earlier file replaced.
  std::string bare = folder.Path();
  bare.pop_back();
  plugin.ParameterAt(3)->value = -0.5;
  ASSERT_TRUE(plugin.WritePresetDump(bare.c_str(), kTable, true));
  std::string changed = body;
  changed.replace(changed.find("0.3\n"), 3, "-0.5");
  EXPECT_EQ(folder.Read("preset.txt"), "mmax_presets++;\n" + changed);

  // Nowhere to write: nothing written, and no file in the working folder for an empty one.
  EXPECT_FALSE(plugin.WritePresetDump((folder.Path() + "missing/").c_str(), kTable, false));
  EXPECT_FALSE(plugin.WritePresetDump("", kTable, false));
  EXPECT_FALSE(plugin.WritePresetDump(nullptr, kTable, false));
  EXPECT_FALSE(std::ifstream("preset.txt").good());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(PresetSlots, BlobLinesMakeTheSlotsTheyWereDumpedFrom) {
  StateTestPlugin plugin(false, 2);
  EXPECT_FALSE(plugin.MakePresetFromBlob("Short", "YWJjZA==", 5));  // the text holds 4 bytes
  EXPECT_FALSE(plugin.MakePresetFromBlob("Long", "YWJjZA==", 3));
  EXPECT_FALSE(plugin.MakePresetFromBlob("None", nullptr, 0));
  EXPECT_FALSE(plugin.PresetAt(0)->initialised);
  ASSERT_TRUE(plugin.MakePresetFromBlob("Warm", "YWJjZA==", 4));
  ASSERT_TRUE(plugin.MakePresetFromBlob("Empty", "", 0));
  EXPECT_FALSE(plugin.MakePresetFromBlob("Bright", "/+8A", 3));  // no slot left
  EXPECT_EQ(BytesOf(plugin.PresetAt(0)->chunk), "abcd");
  EXPECT_STREQ(plugin.PresetName(0), "Warm");
  EXPECT_TRUE(plugin.PresetAt(1)->initialised);
  EXPECT_EQ(plugin.PresetAt(1)->chunk.Size(), 0);
}

TEST(PresetSlots, SelectByNameMatchesWholeNamesCaseSensitively) {
  StateTestPlugin plugin(false, 3);
  plugin.SetValues({6.0, 2.0, 0.0, 1.0});
  ASSERT_TRUE(plugin.ModifyPreset(2, "Loud"));
  plugin.SetValues({0.0, 0.0, 0.0, 1.0});
  EXPECT_FALSE(plugin.SelectPresetByName("loud"));
  EXPECT_FALSE(plugin.SelectPresetByName("Lou"));
  EXPECT_FALSE(plugin.SelectPresetByName(""));
  EXPECT_FALSE(plugin.SelectPresetByName(nullptr));
  EXPECT_EQ(plugin.currentPreset, 0);
  EXPECT_TRUE(plugin.SelectPresetByName("Loud"));
  EXPECT_EQ(plugin.currentPreset, 2);
  EXPECT_EQ(plugin.Values(), (std::vector<double>{6.0, 2.0, 0.0, 1.0}));
}

TEST(PresetSlots, ModifyPresetMarksTheSlotAsHoldingAState) {
  StateTestPlugin plugin(false, 2);
  plugin.SetValues({-3.0, 0.0, 1.0, 1.0});
  ASSERT_TRUE(plugin.ModifyPreset(1, "Loaded"));
  EXPECT_TRUE(plugin.PresetAt(1)->initialised);
  EXPECT_STREQ(plugin.PresetName(1), "Loaded");
  EXPECT_EQ(plugin.currentPreset, 0);
  // Selecting it reads what was stored instead of capturing the current state over it.
  plugin.SetValues({5.0, 2.0, 0.0, 1.0});
  ASSERT_TRUE(plugin.SelectPreset(1, false));
  EXPECT_EQ(plugin.Values(), (std::vector<double>{-3.0, 0.0, 1.0, 1.0}));
  EXPECT_STREQ(plugin.PresetName(1), "Loaded");

  ASSERT_TRUE(plugin.ModifyPreset(1, ""));  // an empty name keeps the old one
  EXPECT_STREQ(plugin.PresetName(1), "Loaded");
  const std::string before = BytesOf(plugin.PresetAt(0)->chunk);
  EXPECT_FALSE(plugin.ModifyPreset(2, "x"));
  EXPECT_FALSE(plugin.ModifyPreset(-1, "x"));
  EXPECT_EQ(BytesOf(plugin.PresetAt(0)->chunk), before);
  EXPECT_EQ(plugin.NumPresets(), 2);
}

}  // namespace
