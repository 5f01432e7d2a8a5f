// The state is the "PresetXMLTree" text of the 44 parameters: a round trip gives the same values
// and the same text again; a chunk or ".tps" file cut at any length, not XML or another
// product's is refused and changes nothing; a damaged default preset leaves the defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/core/testing/XmlStateTrials.h"
#include "framework/core/tests/StateBytes.h"
#include "products/Tesquel/tests/TesquelRig.h"

using namespace tesquel;

namespace {

// Every parameter at a random place of its range, as automation leaves them.
void Randomise(Tesquel& plugin, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < plugin.NumParameters(); ++i) plugin.SetParameterFromHost(i, unit(random));
}

using xml_state_trials::Document;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST_F(TesquelTest, ARoundTripGivesTheSameValuesAndTheSameTextAgain) {
  auto plugin = Make();
  Randomise(*plugin, 3);
  const std::string chunk = Chunk(*plugin);
  const std::string document = Document(chunk);
  EXPECT_EQ(document.find("<?xml version=\"1.0\""), 0u);
  EXPECT_NE(document.find("<PluginName>Tesquel</PluginName>"), std::string::npos);
  EXPECT_NE(document.find("<PluginVersion>4.3.4</PluginVersion>"), std::string::npos);
  EXPECT_NE(document.find("<Param name=\"RMS Weighting Filer Mode\" val=\""), std::string::npos);

  auto restored = Make();
  ASSERT_EQ(restored->LoadChunk(Bytes(chunk)), static_cast<int>(chunk.size()));
  for (int i = 0; i < plugin->NumParameters(); ++i)
    EXPECT_NEAR(restored->ParameterAt(i)->value, plugin->ParameterAt(i)->value, 1e-6) << i;
  EXPECT_EQ(Chunk(*restored), chunk);
  // The product follows what it read.
  EXPECT_EQ(restored->type, static_cast<int>(plugin->ParameterAt(kType)->value));
  EXPECT_EQ(restored->dialShortWindowMs, static_cast<int>(plugin->ParameterAt(kDialShortWindow)->value));
  EXPECT_NEAR(restored->ebuRefLevel, plugin->ParameterAt(kEbuRefLevel)->value, 1e-6);
}

xml_state_trials::Cases DamagedDocuments(const std::string& document) {
  return xml_state_trials::DamagedDocuments(document, "Tesquel", "Halvora");
}

TEST_F(TesquelTest, DamagedOrForeignChunksAreRefusedAndChangeNothing) {
  auto source = Make();
  Randomise(*source, 5);
  const std::string document = Document(Chunk(*source));
  auto plugin = Make();
  Randomise(*plugin, 9);
  const std::vector<double> before = Values(*plugin);
  const int type = plugin->type;
  for (const auto& [what, text] : DamagedDocuments(document)) {
    SCOPED_TRACE(::testing::Message() << what << " " << text.size());
    EXPECT_EQ(plugin->LoadChunk(Bytes(Text(text))), -1);
    EXPECT_EQ(Values(*plugin), before);
    EXPECT_EQ(plugin->type, type);
  }
  // A length that runs past the bytes, and none at all.
  EXPECT_EQ(plugin->LoadChunk(Bytes(Int32(100000) + document)), -1);
  EXPECT_EQ(plugin->LoadChunk(Bytes("")), -1);
  EXPECT_EQ(Values(*plugin), before);
}

// A preset file through the menu's reader: a damaged one sets nothing; the default preset's file,
// damaged, leaves the defaults, and whole, gives a new instance its values (its scale among them).
TEST_F(TesquelTest, PresetFilesDamagedOrWhole) {
  auto plugin = Make();
  const std::vector<double> before = Values(*plugin);
  auto source = Make();
  source->SetParameterFromHost(kGuiScale, source->ParameterAt(kGuiScale)->PlainToNormalized(2.0));
  source->SetParameterFromHost(kType, source->ParameterAt(kType)->PlainToNormalized(kTypeDial));
  const std::string folder = source->FormatDataFolder().Get();
  ASSERT_FALSE(folder.empty());
  ASSERT_TRUE(source->SaveDefaultPreset(folder.c_str()));
  std::ifstream in(folder + "default.tps", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(whole.empty());

  for (const auto& [what, text] : DamagedDocuments(whole)) {
    SCOPED_TRACE(::testing::Message() << what << " " << text.size());
    WriteFile(folder + "damaged.tps", text);
    HeapString name;
    EXPECT_FALSE(plugin->LoadPresetXmlFile("Quenfield", "Tesquel", "4.3.4", folder.c_str(), "damaged", ".tps", &name,
                                           false));
    EXPECT_EQ(Values(*plugin), before);
  }

  {
    auto fresh = Make();
    EXPECT_EQ(fresh->ParameterAt(kGuiScale)->value, 2.0);
    EXPECT_EQ(fresh->type, kTypeDial);
    EXPECT_EQ(fresh->EditorWidth(), 1232);
    EXPECT_EQ(fresh->editor->width, 1232);
  }
  WriteFile(folder + "default.tps", whole.substr(0, whole.size() / 2));
  auto fresh = Make();
  EXPECT_EQ(Values(*fresh), before) << "the defaults";
  EXPECT_STREQ(fresh->PresetName(0), "Init");
}

std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(QF_TEST_SOURCE_DIR "/") + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fuzz target starts from it.
TEST_F(TesquelTest, TheDefaultChunkIsTheFuzzSeed) {
  auto plugin = Make();
  EXPECT_EQ(Chunk(*plugin), SourceFile("fuzz/seeds/default.chunk"));
}

}  // namespace
