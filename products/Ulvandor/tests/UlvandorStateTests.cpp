// The state (the parameters' XML text) and the preset files: round trips, and bytes from outside
// that are cut, malformed or another product's, refused with nothing changed.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/testing/DefaultPresetTrial.h"
#include "framework/core/testing/PresetFileTrials.h"
#include "products/Ulvandor/tests/UlvandorTesting.h"

namespace {

using namespace ulvandor;
using product_signals::Set;

class UlvandorState : public UlvandorTest {
 public:
  // Every parameter a host may set away from its default (the read-outs are the plug-in's).
  static void MoveAwayFromDefaults(Ulvandor& fx) {
    for (int i = 0; i < kFirstStrengthOutput; ++i)
      Set(fx, i, product_signals::AwayFromDefault(*fx.ParameterAt(i)));
  }
  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(UlvandorState, AStateComesBackTheSame) {
  MoveAwayFromDefaults(*plugin);
  const std::string saved = Chunk(*plugin);
  EXPECT_NE(saved.find("<PresetXMLTree"), std::string::npos);
  UlvandorPtr restored = Make();
  const Bytes chunk(saved);
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  // The text holds six decimals.
  for (int i = 0; i < plugin->NumParameters(); ++i)
    EXPECT_NEAR(restored->ParameterAt(i)->value, plugin->ParameterAt(i)->value, 1e-6) << i;
  EXPECT_EQ(Chunk(*restored), saved);
  EXPECT_EQ(restored->settings.mixMode, plugin->settings.mixMode);
  EXPECT_EQ(restored->strips[15].weightDb, plugin->strips[15].weightDb);
}

// The fuzz target starts from it.
TEST_F(UlvandorState, TheDefaultChunkIsTheFuzzSeed) {
  EXPECT_EQ(Chunk(*plugin), FileText(QF_TEST_SOURCE_DIR "/fuzz/seeds/default.chunk"));
}

TEST_F(UlvandorState, CutMalformedOrForeignChunksAreRefusedAndChangeNothing) {
  UlvandorPtr source = Make();
  MoveAwayFromDefaults(*source);
  const std::string saved = Chunk(*source);
  auto replaced = [&](const std::string& what, const std::string& with) {
    std::string bytes = saved;
    const size_t at = bytes.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) bytes.replace(at, what.size(), with);
    return bytes;
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"another product's", replaced("<PluginName>Ulvandor<", "<PluginName>Brivants<")},
      {"another maker's", replaced("<PluginVendor>Quenfield<", "<PluginVendor>Quenfiel_<")},
      {"no closing tag", replaced("</PresetXMLTree>", "</PresetXMLTre>")},
      {"no version", replaced("<PluginVersion>1.0.10</PluginVersion>", "")},
      {"not XML", std::string(300, '\x7f')},
  };
  for (size_t cut = 0; cut < saved.size(); cut += 11) cases.push_back({"cut", saved.substr(0, cut)});
  const std::vector<double> before = Values(*plugin);
  const Ulvandor::Settings settings = plugin->settings;
  for (const auto& [what, bytes] : cases) {
    const Bytes chunk(bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), -1) << what << " " << bytes.size();
    EXPECT_EQ(Values(*plugin), before) << what;
    EXPECT_EQ(plugin->settings.mixMode, settings.mixMode) << what;
  }
}

TEST_F(UlvandorState, PresetFilesCutOrOfAnotherProductAreRefused) {
  Set(*plugin, kNoiseGateDb, -30);
  preset_file_trials::ExpectForeignOrCutPresetFilesRefused(*plugin, "Quenfield", "Ulvandor", "1.0.10",
                                                           plugin->ProductDataFolder().Get(), "Brivants",
                                                           kNoiseGateDb, -60);
}

// A saved default preset is heard as the same values set by a host; a damaged one leaves the
// defaults.
TEST_F(UlvandorState, TheDefaultPresetPlaysAsAHostsValuesAndADamagedOneLeavesTheDefaults) {
  const int kept[] = {kPluginMode};
  product_signals::ExpectTheDefaultPresetPlaysAsAHostsValues<Ulvandor>(kept, {}, 48000);
  Set(*plugin, kMixMode, kMixPriority);
  const std::string folder = plugin->FormatFolder();
  ASSERT_TRUE(plugin->SaveDefaultPreset(folder.c_str()));
  const std::string whole = FileText(folder + "default.tps");
  for (size_t cut : {size_t(0), size_t(40), whole.size() / 2, whole.size() - 3}) {
    SCOPED_TRACE(cut);
    std::ofstream(folder + "default.tps", std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
    UlvandorPtr fresh = Make();
    EXPECT_EQ(fresh->settings.mixMode, kMixAutoBalanced);
    EXPECT_STREQ(fresh->PresetName(0), "Init");
  }
}

// The record "Reset to Default" copies holds the values the instance was made with, a saved
// default preset's among them.
TEST_F(UlvandorState, TheFactoryDefaultIsTheValuesAtConstruction) {
  Set(*plugin, kMainVolumeDb, 6);
  ASSERT_TRUE(plugin->SaveDefaultPreset(plugin->FormatFolder()));
  UlvandorPtr fresh = Make();
  EXPECT_EQ(fresh->settings.mainVolumeDb, 6);
  EXPECT_STREQ(fresh->DefaultRecord()->name, "Factory Default");
  Set(*fresh, kMainVolumeDb, -3);
  ASSERT_GE(fresh->ReadState(&fresh->DefaultRecord()->chunk, 0), 0);
  EXPECT_EQ(fresh->settings.mainVolumeDb, 6);
}

// The preset menu's commands: "Save as Default" is what the next instance starts from, and a
// rebuilt list has the presets saved in the product's folder since.
TEST_F(UlvandorState, ThePresetMenusCommandsSaveTheDefaultAndRebuildTheList) {
  Set(*plugin, kMixMode, kMixPriority);
  plugin->ApplyParameterChange(kMsgSaveAsDefault);
  EXPECT_EQ(Make()->settings.mixMode, kMixPriority);
  ASSERT_TRUE(plugin->SavePresetXmlFile("Quenfield", "Ulvandor", "1.0.10", plugin->ProductDataFolder().Get(), "Panel",
                                        ".tps", "Panel", true));
  plugin->ApplyParameterChange(kMsgRebuildPresetList);
  EXPECT_STREQ(plugin->PresetName(5), "Panel");
}

}  // namespace
