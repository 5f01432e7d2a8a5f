/*
 * Saves plug-in state to XML preset files and loads it back, either into the live parameters or
 * into a PresetRecord. Load, LoadInto and Save fix the vendor, product, version and extension, so
 * a test varies just the folder, the file name and the flags. File builds the XML by hand, which
 * lets a case spoil a single element. Value lists hold Gain first and GUI Scale last; GUI Scale is
 * the parameter that storedOnly skips.
 */
#include <gtest/gtest.h>

#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"
#include "framework/core/tests/TempFolder.h"

namespace {

using Values = std::vector<double>;
const Values kDefaults = {0.0, 1.0, 0.0, 1.0};

// The preset's name reaches out when the load succeeds; a failed load leaves the string as it was,
// which the table test checks with "kept".
bool Load(StateTestPlugin& plugin, const TempFolder& folder, const char* name, bool storedOnly, HeapString* out = nullptr) {
  return plugin.LoadPresetXmlFile("Quenfield", "Morvane", "1.3.1", folder.Path().c_str(), name, ".tps", out, storedOnly);
}
bool LoadInto(StateTestPlugin& plugin, PresetRecord* record, const TempFolder& folder, const char* name) {
  return plugin.LoadPresetXmlFileInto("Quenfield", "Morvane", "1.3.1", record, folder.Path().c_str(), name, ".tps", true);
}
bool Save(StateTestPlugin& plugin, const TempFolder& folder, const char* name, const char* presetName, bool storedOnly) {
  return plugin.SavePresetXmlFile("Quenfield", "Morvane", "1.3.1", folder.Path().c_str(), name, ".tps", presetName,
                                  storedOnly);
}

// The version 9.9.9 differs from the 1.3.1 that the helpers pass, so each successful load of such
// a file also shows that versions need not match. The opening Preset tag is passed whole so that a
// case can change its attributes.
std::string File(const std::string& params, const std::string& head = "<PluginVendor>Quenfield</PluginVendor>"
                                                                       "<PluginName>Morvane</PluginName>",
                 const std::string& preset = "<Preset name=\"From file\">") {
  return "<?xml version=\"1.0\" ?><PresetXMLTree version=\"1\">" + head +
         "<PluginVersion>9.9.9</PluginVersion>" + preset + "<Parameter>" + params + "</Parameter></Preset></PresetXMLTree>";
}

TEST(PresetFiles, SaveAndLoadRoundTrip) {
  TempFolder folder;
  StateTestPlugin source;
  // Each value differs from the defaults 0, 1, 0, 1, so one that got lost on the way would show in
  // the target.
  source.SetValues({-7.5, 2.0, 1.0, 1.5});
  ASSERT_TRUE(Save(source, folder, "mix", "Mix", false));
  // Values are written with six decimals, so 1.5 becomes 1.500000.
  EXPECT_NE(folder.Read("mix.tps").find("<Param name=\"GUI Scale\" val=\"1.500000\" />"), std::string::npos);

  StateTestPlugin target;
  HeapString name;
  ASSERT_TRUE(Load(target, folder, "mix", false, &name));
  EXPECT_STREQ(name.Get(), "Mix");
  EXPECT_EQ(target.Values(), (Values{-7.5, 2.0, 1.0, 1.5}));
  EXPECT_TRUE(target.applied.empty());  // the callers apply

  StateTestPlugin storedOnly;
  ASSERT_TRUE(Load(storedOnly, folder, "mix", true));
  // The file holds 1.5 for GUI Scale, but a storedOnly load passes over it and the fresh plug-in
  // keeps its 1.
  EXPECT_EQ(storedOnly.Values(), (Values{-7.5, 2.0, 1.0, 1.0}));

  // storedOnly leaves the unstored parameters out of the file; an empty name takes the slot's.
  source.SetPresetName(0, "Slot name");
  ASSERT_TRUE(Save(source, folder, "user", "", true));
  const std::string text = folder.Read("user.tps");
  EXPECT_EQ(text.find("GUI Scale"), std::string::npos);
  EXPECT_NE(text.find("<Preset name=\"Slot name\">"), std::string::npos);
  // The folder in the name does not exist, so the file cannot be created and the save must report
  // that.
  EXPECT_FALSE(Save(source, folder, "no/such/folder/x", "", false));
}

TEST(PresetFiles, LoadIntoASlotTakesDefaultsForWhatTheFileLeavesOut) {
  TempFolder folder;
  folder.Write("p.tps", File("<Param name=\"Gain\" val=\"99\"/><Param name=\"GUI Scale\" val=\"2\"/>"));
  StateTestPlugin plugin;
  // Mode 2 and Bypass 1 differ from their defaults, so the record shows whether a gap was filled
  // from the defaults or from the live plug-in.
  plugin.SetValues({5.0, 2.0, 1.0, 1.5});
  PresetRecord record(7);
  ASSERT_TRUE(LoadInto(plugin, &record, folder, "p"));
  EXPECT_TRUE(record.initialised);
  EXPECT_STREQ(record.name, "From file");
  // Gain 99 comes from the file, Mode 1 and Bypass 0 are defaults, and GUI Scale is 1 rather than
  // the file's 2 or the plug-in's 1.5.
  EXPECT_EQ(BytesOf(record.chunk), Double(99.0) + Double(1.0) + Double(0.0) + Double(1.0));  // kept as read
  EXPECT_EQ(plugin.Values(), (Values{5.0, 2.0, 1.0, 1.5}));
}

TEST(PresetFiles, ChecksDecideWhatLoads) {
  const std::string gain = "<Param name=\"Gain\" val=\"3\"/>";
  const struct {
    const char* what;
    std::string file;
    bool loads;
    // Gain is 5 before each load, so 5 means nothing was changed, 3 is the file's value and 0 is
    // what the text "loud" gives.
    double gainAfter;
  } cases[] = {
      {"another version of the product", File(gain), true, 3.0},
      {"a value that is not a number", File("<Param name=\"Gain\" val=\"loud\"/>"), true, 0.0},
      {"an unknown parameter", File("<Param name=\"Drive\" val=\"3\"/>" + gain), true, 3.0},
      {"vendor in other letter case",
       File(gain, "<PluginVendor>QUENFIELD</PluginVendor><PluginName>Morvane</PluginName>"), false, 5.0},
      {"another product", File(gain, "<PluginVendor>Quenfield</PluginVendor><PluginName>Brivant</PluginName>"),
       false, 5.0},
      {"an attribute before the name", File(gain, "<PluginVendor>Quenfield</PluginVendor><PluginName>Morvane</PluginName>",
                                            "<Preset id=\"2\" name=\"x\">"), false, 5.0},
      {"an empty Parameter", File(""), false, 5.0},
      {"a foreign element after a value", File(gain + "<Meta/>"), false, 5.0},
      {"not XML", "\x89PNG garbage", false, 5.0},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write("p.tps", c.file);
    StateTestPlugin plugin;
    plugin.SetValues({5.0, 2.0, 1.0, 1.5});
    HeapString name("kept");
    EXPECT_EQ(Load(plugin, folder, "p", false, &name), c.loads) << c.what;
    // The files name no known parameter but Gain, and a load into the plug-in leaves the others at
    // 2, 1 and 1.5, where a load into a record would take defaults.
    EXPECT_EQ(plugin.Values(), (Values{c.gainAfter, 2.0, 1.0, 1.5})) << c.what;
    EXPECT_STREQ(name.Get(), c.loads ? "From file" : "kept") << c.what;

    PresetRecord record(3);
    EXPECT_EQ(LoadInto(plugin, &record, folder, "p"), c.loads) << c.what;
    EXPECT_EQ(record.initialised, c.loads) << c.what;
    // A refused file must leave the record as constructed, or a half-filled slot could pass for a
    // preset.
    if (!c.loads) {
      EXPECT_STREQ(record.name, "empty 3") << c.what;
      EXPECT_EQ(record.chunk.Size(), 0) << c.what;
    }
  }
  StateTestPlugin plugin;
  TempFolder empty;
  EXPECT_FALSE(Load(plugin, empty, "missing", false));
}

TEST(PresetFiles, ValidityIsOnlyAboutXml) {
  TempFolder folder;
  // Wrong vendor, no product name and no parameters: Load would refuse this file, yet it is
  // well-formed XML and so counts as valid.
  folder.Write("other.tps", File("", "<PluginVendor>Else</PluginVendor>"));
  folder.Write("bad.tps", "<a><b></a>");
  StateTestPlugin plugin;
  const auto valid = [&](const char* name) {
    return plugin.PresetXmlFileIsValid("Quenfield", "Morvane", "1.3.1", folder.Path().c_str(), name, ".tps");
  };
  EXPECT_TRUE(valid("other"));
  EXPECT_FALSE(valid("bad"));
  EXPECT_FALSE(valid("missing"));
}

}  // namespace
