// The state chunk: version 3 of the sectioned frame with the parameters as doubles and the label
// in the closing section. A round trip restores all 22 parameters and the label; a chunk of
// another version is passed over; a cut or damaged one (markers, sizes, the label's length) sets
// nothing. Preset files from outside: another maker's or product's, damaged or missing parts are
// refused, an older version's are read. The default preset is saved only after a yes to
// overwriting the one there.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/SectionedStateChunk.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Cavrel/tests/CavrelTesting.h"

namespace {

using namespace cavrel;

constexpr int kParameterBytes = 8 * kNumParams;
// Where the chunk's parts begin: the header, the parameters, the product and closing sections.
constexpr int kProductMarker = 16 + kParameterBytes, kClosingMarker = kProductMarker + 8, kLabelAt = kClosingMarker + 8;

std::string ChunkOf(const std::vector<double>& values, const std::string& label, uint32_t version = 3) {
  std::string parameters;
  for (double v : values) parameters += Double(v);
  return Int32(0xF0E1D2C3) + Int32(version) + Int32(0xF0E1D2C4) + Text(parameters) + Int32(0xF0E1D2C5) + Int32(0) +
         Int32(0xF0E1D2C6) + Text(Text(label));
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CavrelState : public CavrelTest {
 public:
  // Every parameter at a random place of its range, and a label.
  static void Randomise(Cavrel& plugin, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < kNumParams; ++i) plugin.SetParameterFromHost(i, unit(random));
    plugin.label.Set("Bus 4 - Drums");
  }
};

TEST_F(CavrelState, ARoundTripRestoresEveryParameterAndTheLabel) {
  CavrelPtr source = Make();
  Randomise(*source, 3);
  const std::string chunk = Chunk(*source);
  EXPECT_EQ(chunk, ChunkOf(Values(*source), "Bus 4 - Drums"));

  CavrelPtr restored = Make();
  ASSERT_EQ(restored->LoadChunk(Bytes(chunk)), int(chunk.size()));
  EXPECT_EQ(Values(*restored), Values(*source));
  EXPECT_STREQ(restored->label.Get(), "Bus 4 - Drums");
  EXPECT_EQ(Chunk(*restored), chunk);
  // What the needles and the editor read follows the values read.
  EXPECT_EQ(restored->mirror.meterMode, int(source->ParameterAt(kMeterMode)->value));
  EXPECT_EQ(restored->mirror.preGain[1], source->ParameterAt(kPreGainRight)->value);
  EXPECT_EQ(restored->mirror.refLevel[3], source->ParameterAt(kRefLevelVU)->value);
  // The label waits for the editor's control.
  HeapString shown;
  ASSERT_TRUE(restored->labelHandover.Take(&shown));
  EXPECT_STREQ(shown.Get(), "Bus 4 - Drums");
  // An empty label is a label too, and a chunk may be read from any position.
  source->label.Set("");
  const Bytes empty("xyz" + Chunk(*source));
  EXPECT_EQ(restored->ReadState(&empty, 3), empty.Size());
  EXPECT_STREQ(restored->label.Get(), "");
}

// A chunk of another version is passed over, its header read (pos + 8), nothing set; so is
// nothing at all of a chunk without the header, which is refused.
TEST_F(CavrelState, OtherVersionsArePassedOverAndHeaderlessChunksRefused) {
  CavrelPtr source = Make();
  Randomise(*source, 5);
  CavrelPtr plugin = Make();
  const std::vector<double> before = Values(*plugin);
  for (uint32_t version : {2u, 4u}) {
    const Bytes other(ChunkOf(Values(*source), "other", version));
    EXPECT_EQ(plugin->ReadState(&other, 0), 8) << version;
    EXPECT_EQ(Values(*plugin), before);
    EXPECT_STREQ(plugin->label.Get(), Cavrel::kInitialLabel);
  }
  const Bytes bare(ChunkOf(Values(*source), "bare").substr(16));
  EXPECT_EQ(plugin->ReadState(&bare, 0), -1);
  const Bytes nothing("");
  EXPECT_EQ(plugin->ReadState(&nothing, 0), -1);
  EXPECT_EQ(plugin->ReadState(&bare, -4), -1);
  EXPECT_EQ(Values(*plugin), before);
}

// Every cut, a wrong marker, a size or a label length that runs past its end or is negative:
// -1, and the parameters, the mirrors and the label as they were. Cut exactly after the product
// section it is the program-slot form, which holds no label.
TEST_F(CavrelState, DamagedChunksSetNothing) {
  CavrelPtr source = Make();
  Randomise(*source, 7);
  const std::string whole = Chunk(*source);
  auto with = [&whole](int at, uint32_t value) { return std::string(whole).replace(size_t(at), 4, Int32(value)); };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"parameter marker", with(8, 0xF0E1D2C5)},
      {"parameter size past the end", with(12, 0x7ffffff0)},
      {"negative parameter size", with(12, 0x80000000)},
      {"short parameter section", with(12, kParameterBytes - 8)},
      {"product size past the end", with(kProductMarker + 4, 1000)},
      {"negative product size", with(kProductMarker + 4, 0xffffffff)},
      {"closing size past the end", with(kClosingMarker + 4, 0x7fffffff)},
      {"negative closing size", with(kClosingMarker + 4, 0xfffffff0)},
      {"label longer than its section", with(kLabelAt, 14)},
      {"label of a huge length", with(kLabelAt, 0x7fffffff)},
      {"negative label length", with(kLabelAt, 0xffffffff)},
      {"closing section too short for a length", with(kClosingMarker + 4, 3)},
  };
  for (size_t length = 0; length < whole.size(); ++length)
    if (length != size_t(kClosingMarker))
      cases.push_back({"cut at " + std::to_string(length), whole.substr(0, length)});
  CavrelPtr plugin = Make();
  product_signals::Set(*plugin, kMeterMode, kPpm);
  const std::vector<double> before = Values(*plugin);
  const CavrelMirrors mirrors = plugin->mirror;
  for (const auto& [what, bytes] : cases) {
    const Bytes chunk(bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), -1) << what;
    EXPECT_EQ(Values(*plugin), before) << what;
    EXPECT_EQ(plugin->mirror.meterMode, mirrors.meterMode) << what;
    EXPECT_STREQ(plugin->label.Get(), Cavrel::kInitialLabel) << what;
    EXPECT_FALSE(plugin->labelHandover.Take(nullptr)) << what;
  }
  // The slot form: the parameters, the label left.
  const Bytes slot(whole.substr(0, size_t(kClosingMarker)));
  EXPECT_EQ(plugin->LoadChunk(slot), kClosingMarker);
  EXPECT_EQ(Values(*plugin), Values(*source));
  EXPECT_STREQ(plugin->label.Get(), Cavrel::kInitialLabel);
}

// What a later build may add: a product section of its own, a label section with more after the
// label. Both are read by their sizes; a label longer than the editor takes is cut to it.
TEST_F(CavrelState, SectionsAreReadByTheirSizes) {
  CavrelPtr source = Make();
  Randomise(*source, 9);
  std::string parameters;
  for (double v : Values(*source)) parameters += Double(v);
  const std::string head = Int32(0xF0E1D2C3) + Int32(3) + Int32(0xF0E1D2C4) + Text(parameters);
  const std::string longLabel(400, 'L');
  const struct {
    std::string bytes;
    std::string label;
  } cases[] = {
      {head + Int32(0xF0E1D2C5) + Text("later data") + Int32(0xF0E1D2C6) + Text(Text("A")), "A"},
      {head + Int32(0xF0E1D2C5) + Int32(0) + Int32(0xF0E1D2C6) + Text(Text("B") + "more"), "B"},
      {head + Int32(0xF0E1D2C5) + Int32(0) + Int32(0xF0E1D2C6) + Text(Text(longLabel)), longLabel.substr(0, 255)},
      {head + Int32(0xF0E1D2C5) + Int32(0) + Int32(0xF0E1D2C6) + Text(Text(std::string("C\0D", 3))), "C"},
      // An empty closing section leaves the label.
      {head + Int32(0xF0E1D2C5) + Int32(0) + Int32(0xF0E1D2C6) + Int32(0), Cavrel::kInitialLabel},
  };
  for (const auto& c : cases) {
    CavrelPtr plugin = Make();
    const Bytes chunk(c.bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), int(c.bytes.size())) << c.label;
    EXPECT_EQ(Values(*plugin), Values(*source)) << c.label;
    EXPECT_EQ(plugin->label.Get(), c.label);
  }
}

// The preset slots hold the sectioned form without the label; a selective read of a whole state
// (what a preset menu does with any chunk) keeps the label, the gains and the editor's settings.
TEST_F(CavrelState, PresetsCarryNoLabel) {
  CavrelPtr plugin = Make();
  for (int slot = 0; slot < plugin->NumPresets(); ++slot) {
    const PresetRecord* record = plugin->PresetAt(slot);
    ASSERT_TRUE(record->initialised) << slot;
    EXPECT_TRUE(SectionedStateChunk::IsPresetForm(record->chunk, 0, record->chunk.Size())) << slot;
  }
  ASSERT_TRUE(
      SectionedStateChunk::IsPresetForm(plugin->DefaultRecord()->chunk, 0, plugin->DefaultRecord()->chunk.Size()));
  CavrelPtr source = Make();
  Randomise(*source, 11);
  const Bytes chunk(Chunk(*source));
  product_signals::Set(*plugin, kPreGainLeft, -7);
  EXPECT_EQ(plugin->ReadStateSelective(&chunk, 0, true), chunk.Size());
  EXPECT_EQ(plugin->ParameterAt(kMeterMode)->value, source->ParameterAt(kMeterMode)->value);
  EXPECT_EQ(plugin->ParameterAt(kRefLevelEBU)->value, source->ParameterAt(kRefLevelEBU)->value);
  EXPECT_EQ(plugin->ParameterAt(kPreGainLeft)->value, -7.0);
  EXPECT_EQ(plugin->ParameterAt(kTheme)->value, 0.0);
  EXPECT_STREQ(plugin->label.Get(), Cavrel::kInitialLabel);
}

// User preset files as the preset list reads them: this product's (of any version, also an older
// one) load with the preset's parameters only; another maker's or product's, damaged text or a
// missing part is refused and its slot stays empty.
TEST_F(CavrelState, PresetFilesFromOutside) {
  CavrelPtr writer = Make();
  product_signals::Set(*writer, kMeterMode, kEbuSl);
  product_signals::Set(*writer, kRefLevelEBU, -16);
  product_signals::Set(*writer, kPreGainLeft, 9);
  const std::string folder = writer->ProductDataFolder().Get();
  ASSERT_TRUE(writer->SavePresetXmlFile("Quenfield", "Cavrel", "1.0.23", folder.c_str(), "a", ".tps", "Loud", false));
  const std::string text = ReadFile(folder + "a.tps");
  auto replaced = [&text](const std::string& from, const std::string& to) {
    std::string s = text;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  WriteFile(folder + "b older.tps", replaced("<PluginVersion>1.0.23", "<PluginVersion>1.0.1"));
  WriteFile(folder + "c vendor.tps", replaced("<PluginVendor>Quenfield", "<PluginVendor>Other"));
  WriteFile(folder + "d product.tps", replaced("<PluginName>Cavrel", "<PluginName>Halvora"));
  WriteFile(folder + "e damaged.tps", text.substr(0, text.size() / 2));
  WriteFile(folder + "f no version.tps", replaced("<PluginVersion>1.0.23</PluginVersion>", ""));
  WriteFile(folder + "g no preset.tps", replaced("<Preset ", "<Other "));
  WriteFile(folder + "h bytes.tps", std::string("\x00\xff\xfe", 3));
  writer.reset();

  CavrelPtr plugin = Make();
  ASSERT_EQ(plugin->NumPresets(), 11 + 8);
  const struct {
    const char* name;
    bool loads;
  } expected[] = {{"Loud", true},       {"Loud", true},          {"c vendor", false},    {"d product", false},
                  {"e damaged", false}, {"f no version", false}, {"g no preset", false}, {"h bytes", false}};
  for (int i = 0; i < 8; ++i) {
    const PresetRecord* record = plugin->PresetAt(11 + i);
    EXPECT_EQ(record->initialised, expected[i].loads) << i;
    if (!expected[i].loads) continue;
    EXPECT_STREQ(record->name, expected[i].name) << i;
    ASSERT_TRUE(plugin->SelectPreset(11 + i, true));
    EXPECT_EQ(plugin->mirror.meterMode, kEbuSl) << i;
    EXPECT_EQ(plugin->mirror.refLevel[1], -16) << i;
    EXPECT_EQ(plugin->mirror.preGain[0], 0.0) << i;  // not a preset's
  }
  // The preset menu's command lists a file added since.
  WriteFile(folder + "i new.tps", text);
  plugin->ApplyParameterChange(kCodeRebuildPresetList);
  EXPECT_EQ(plugin->NumPresets(), 11 + 9);
}

class CavrelDefaultPreset : public ProductEditorTest<CavrelTest> {
 public:
  CavrelDefaultPreset() : ProductEditorTest({100, 50, 1200, 500}) {}
};

// The preset menu's "save as default": written at once where there is none; over a valid one
// only after a yes to "Overwrite?", which holds no lock while it waits for the user.
TEST_F(CavrelDefaultPreset, SavedAfterAYesToOverwriting) {
  Open();
  const std::string file = std::string(plugin->FormatDataFolder().Get()) + "default.tps";
  SetFromHost(kMeterMode, kPeak);
  plugin->ApplyParameterChange(kCodeSaveDefaultPreset);
  EXPECT_TRUE(Backend().MessageBoxesShown().empty());
  const std::string first = ReadFile(file);
  EXPECT_NE(first.find("<Param name=\"Meter Mode\" val=\"0"), std::string::npos);

  SetFromHost(kMeterMode, kPpm);
  Backend().AnswerMessageBox(7);  // No
  plugin->ApplyParameterChange(kCodeSaveDefaultPreset);
  ASSERT_EQ(Backend().MessageBoxesShown().size(), 1u);
  EXPECT_EQ(Backend().MessageBoxesShown()[0].text, "Overwrite?");
  EXPECT_EQ(Backend().MessageBoxesShown()[0].caption, "Save Default Preset");
  EXPECT_EQ(ReadFile(file), first);
  Backend().AnswerMessageBox(6);  // Yes
  plugin->ApplyParameterChange(kCodeSaveDefaultPreset);
  EXPECT_NE(ReadFile(file).find("<Param name=\"Meter Mode\" val=\"6"), std::string::npos);
  // A new instance starts from it.
  CavrelPtr next = Make();
  EXPECT_EQ(next->mirror.meterMode, kPpm);
}

}  // namespace
