// The state is the "PresetXMLTree" text of the twelve parameters: a round trip gives the same
// values and text again and the product follows them; chunks and ".tps" files cut at any length,
// not XML, of another product or version are refused and change nothing; a saved default preset
// starts new instances, a damaged one leaves the defaults.
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/core/testing/DefaultPresetTrial.h"
#include "framework/core/testing/XmlStateTrials.h"
#include "framework/core/tests/StateBytes.h"
#include "products/Gantrel/tests/GantrelTesting.h"

namespace {

using namespace gantrel;
using namespace product_signals;
using xml_state_trials::Document;

class GantrelState : public GantrelTest {};

void Randomise(Gantrel& plugin, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < plugin.NumParameters(); ++i) plugin.SetParameterFromHost(i, unit(random));
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST_F(GantrelState, ARoundTripGivesTheSameValuesAndTextAndTheProductFollows) {
  GantrelPtr source = MakeAt(48000);
  Randomise(*source, 3);
  const std::string chunk = Chunk(*source);
  const std::string document = Document(chunk);
  EXPECT_EQ(document.find("<?xml version=\"1.0\""), 0u);
  EXPECT_NE(document.find("<PluginName>Gantrel</PluginName>"), std::string::npos);
  EXPECT_NE(document.find("<PluginVersion>2.0.9</PluginVersion>"), std::string::npos);
  EXPECT_NE(document.find("<Param name=\"MatchMode relative/absolute\" val=\""), std::string::npos);

  GantrelPtr restored = MakeAt(48000);
  ASSERT_EQ(restored->LoadChunk(Bytes(chunk)), int(chunk.size()));
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_NEAR(restored->ParameterAt(i)->value, source->ParameterAt(i)->value, 1e-6) << i;
  EXPECT_EQ(Chunk(*restored), chunk);
  const GantrelSettings &a = restored->settings, &b = source->settings;
  EXPECT_EQ(a.measureMode, b.measureMode);
  EXPECT_NEAR(a.tpCeiling, b.tpCeiling, 1e-6);
  EXPECT_NEAR(a.matchGainDb, b.matchGainDb, 1e-6);
  EXPECT_EQ(a.limiter, b.limiter);
  EXPECT_EQ(restored->latencySamples, source->latencySamples);
}

TEST_F(GantrelState, DamagedOrForeignChunksAreRefusedAndChangeNothing) {
  GantrelPtr source = Make();
  Randomise(*source, 5);
  const std::string document = Document(Chunk(*source));
  GantrelPtr plugin = Make();
  Randomise(*plugin, 9);
  const std::vector<double> before = Values(*plugin);
  const GantrelSettings settings = plugin->settings;
  for (const auto& [what, text] : xml_state_trials::DamagedDocuments(document, "Gantrel", "Halvora", 31)) {
    SCOPED_TRACE(testing::Message() << what << " " << text.size());
    EXPECT_EQ(plugin->LoadChunk(Bytes(Text(text))), -1);
    EXPECT_EQ(Values(*plugin), before);
    EXPECT_EQ(plugin->settings.measureMode, settings.measureMode);
    EXPECT_EQ(plugin->settings.matchGainDb, settings.matchGainDb);
  }
  // Another product's own chunk, a length past the bytes, and nothing at all.
  EXPECT_EQ(plugin->LoadChunk(Bytes(FileText(QF_TEST_SOURCE_DIR "/../Tesquel/fuzz/seeds/default.chunk"))), -1);
  EXPECT_EQ(plugin->LoadChunk(Bytes(Int32(100000) + document)), -1);
  EXPECT_EQ(plugin->LoadChunk(Bytes("")), -1);
  EXPECT_EQ(Values(*plugin), before);
}

// A ".tps" file through the preset menu's reader: damaged, it sets nothing. The saved default
// preset starts new instances as a host's values would; damaged, it leaves the defaults.
TEST_F(GantrelState, PresetFilesDamagedOrWhole) {
  // Only the mode, the target and the ceiling travel in a preset: the others stay the defaults.
  const int kept[] = {kTooltips, kSync, kMono, kMatchMode, kMatchGain, kLimiter, kMatch, kBypass, kResetMeter};
  ExpectTheDefaultPresetPlaysAsAHostsValues<Gantrel>(kept, {}, 48000);

  GantrelPtr source = Make();
  Set(*source, kMeasureMode, kDialog);
  Set(*source, kTargetLevel, -27);
  const std::string folder = source->FormatDataFolder().Get();
  ASSERT_FALSE(folder.empty());
  ASSERT_TRUE(source->SaveDefaultPreset(folder.c_str()));
  const std::string whole = FileText(folder + "default.tps");
  ASSERT_FALSE(whole.empty());
  {
    GantrelPtr fresh = Make();
    EXPECT_EQ(fresh->settings.measureMode, kDialog);
    EXPECT_EQ(fresh->settings.targetLevel, -27);
  }
  GantrelPtr plugin = Make();
  const std::vector<double> before = Values(*plugin);
  for (const auto& [what, text] : xml_state_trials::DamagedDocuments(whole, "Gantrel", "Halvora", 31)) {
    SCOPED_TRACE(testing::Message() << what << " " << text.size());
    WriteFile(folder + "damaged.tps", text);
    HeapString name;
    EXPECT_FALSE(plugin->LoadPresetXmlFile("Quenfield", "Gantrel", "2.0.9", folder.c_str(), "damaged", ".tps", &name,
                                           false));
    EXPECT_EQ(Values(*plugin), before);
  }
  WriteFile(folder + "default.tps", whole.substr(0, whole.size() / 2));
  GantrelPtr fresh = Make();
  EXPECT_EQ(fresh->settings.measureMode, kEbuIl);
  EXPECT_EQ(fresh->settings.targetLevel, -23);
}

// The fuzz target starts from it.
TEST_F(GantrelState, TheDefaultChunkIsTheFuzzSeed) {
  GantrelPtr plugin = Make();
  EXPECT_EQ(Chunk(*plugin), FileText(QF_TEST_SOURCE_DIR "/fuzz/seeds/default.chunk"));
}

}  // namespace
