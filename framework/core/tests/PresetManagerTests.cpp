/*
 * Runs a product with data folders and a preset manager against real files. The fixture points
 * XDG_DATA_HOME at a fresh folder, and constructing a Product then creates its folders, loads the
 * default preset and builds the preset list. Files that a test wants listed must therefore be
 * written before the Product is constructed or the list rebuilt. Slot 0 holds the working default,
 * followed by the factory presets, the user presets and empty slots.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"
#include "framework/core/tests/TempFolder.h"
#include "platform/os/testing/ScopedEnvironment.h"

namespace {

namespace fs = std::filesystem;
using Values = std::vector<double>;
const Values kDefaults = {0.0, 1.0, 0.0, 1.0};

// A product with folders and a preset manager, built in the order products use.
class Product : public StateTestPlugin, public IFxPathes, public IFxPresetmanager {
public:
  // The order matters. SetUpPaths takes the format subfolder from plugin, and Setup needs the
  // finished paths. The default preset is loaded before the list is built because
  // BuildFactoryPresets captures the current values into slot 0.
  explicit Product(int32_t format = kFormatVST3) : StateTestPlugin(false, 1, format) {
    IFxPathes::plugin = this;
    SetUpPaths();
    IFxPresetmanager::Setup(this, ProductDataFolder().Get(), FormatDataFolder().Get());
    LoadDefaultPreset(true);
    RebuildPresetList(true);
  }

  // Returns the number of factory presets without slot 0, which is why three filled slots give 2.
  int BuildFactoryPresets() override {
    MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
    // Parameters not listed take the plug-in's current value, so Loud sets Gain alone. The counts
    // passed below must match the array lengths, 1 and 2.
    const PresetParamValue loud[] = {{kGain, 12.0}}, quiet[] = {{kGain, -12.0}, {kMode, 0}};
    AddPresetFromNamedParams("Loud", 1, loud);
    AddPresetFromNamedParams("Quiet", 2, quiet);
    return 2;
  }
  // Fills the record behind DefaultRecord, which is kept apart from the slots and is the source
  // for a reset to the factory state.
  void FactoryDefaultName(PresetRecord* record) override { FillPresetFromDefaults(record, "Factory Default"); }
};

// Every test gets its own application-data folder.
struct PresetManagerTest : ::testing::Test {
  // Must run before a Product is constructed, since the constructor settles the paths. The data
  // member already exists here, as members are built before SetUp is called.
  void SetUp() override { setenv("XDG_DATA_HOME", data.Path().c_str(), 1); }
  TempFolder data;
  std::string ProductFolder() const { return data.Path() + "Morvane/"; }
  // User presets lie directly in the product folder, while the default preset is saved in the
  // subfolder of its format.
  void WriteUserPreset(const std::string& name, const std::string& text) const {
    TempFolder::WriteAt(ProductFolder() + name, text);
  }
};

std::vector<std::string> Names(const IFxBase& plugin) {
  std::vector<std::string> names;
  for (int i = 0; i < plugin.NumPresets(); ++i) names.push_back(plugin.PresetName(i));
  return names;
}

TEST_F(PresetManagerTest, FoldersPerProductWithASubfolderPerFormat) {
  Product vst2(kFormatVST2), vst3(kFormatVST3);
  EXPECT_STREQ(vst2.ProductDataFolder().Get(), ProductFolder().c_str());
  EXPECT_STREQ(vst3.FormatDataFolder().Get(), (ProductFolder() + "VST3/").c_str());
  // Nothing in this test creates folders except the two constructors.
  EXPECT_TRUE(fs::is_directory(ProductFolder() + "VST"));
  EXPECT_TRUE(fs::is_directory(ProductFolder() + "VST3"));
  const char* expected[] = {"VST", "VST3", "AU", "RTAS", "AAX", "APP"};
  for (int format = 0; format < 6; ++format) EXPECT_STREQ(IFxPathes::FormatFolderName(format), expected[format]);

  // Used without a Product, the path part takes the given name for the folder but still gets the
  // format, here VST, from plugin.
  IFxPathes mono;
  mono.plugin = &vst2;
  mono.SetUpPaths("MorvaneMono");
  EXPECT_STREQ(mono.FormatDataFolder().Get(), (data.Path() + "MorvaneMono/VST/").c_str());
}

TEST_F(PresetManagerTest, WithoutAnApplicationDataFolderNoFileIsTouched) {
  // HOME is emptied as well because the XDG convention falls back to a folder below it.
  const platform::testing::ScopedEnvironment noDataHome("XDG_DATA_HOME", nullptr), noHome("HOME", "");
  Product product;
  EXPECT_STREQ(product.ProductDataFolder().Get(), "");
  EXPECT_FALSE(product.SaveDefaultPreset(product.FormatDataFolder().Get()));
  EXPECT_STREQ(product.PresetName(0), "Init");
}

TEST_F(PresetManagerTest, StartsFromTheDefaultPresetOfItsOwnFormat) {
  {
    Product fresh(kFormatAAX);
    EXPECT_EQ(Names(fresh), (std::vector<std::string>{"Init", "Loud", "Quiet"}));
    EXPECT_EQ(fresh.FactoryPresetCount(), 2);
    EXPECT_EQ(fresh.Values(), kDefaults);
    fresh.SetValues({6.0, 2.0, 1.0, 1.5});
    fresh.SetPresetName(0, "Mine");
    ASSERT_TRUE(fresh.SaveDefaultPreset(fresh.FormatDataFolder().Get()));
  }
  // A new instance can know these values from the file alone. GUI Scale 1.5 returns too, so the
  // default preset keeps what user presets leave out.
  Product aax(kFormatAAX);
  EXPECT_EQ(aax.Values(), (Values{6.0, 2.0, 1.0, 1.5}));
  EXPECT_STREQ(aax.PresetName(0), "Mine");
  // The product applied every loaded value, as after a state load.
  for (int i = 0; i < aax.NumParameters(); ++i)
    EXPECT_NE(std::find(aax.applied.begin(), aax.applied.end(), i), aax.applied.end()) << i;
  Product vst3(kFormatVST3);
  EXPECT_EQ(vst3.Values(), kDefaults);
  EXPECT_STREQ(vst3.PresetName(0), "Init");

  // "Reset to Default" copies the factory default, whatever default.tps held.
  ASSERT_TRUE(aax.CopyPreset(aax.DefaultRecord(), 0, true));
  ASSERT_TRUE(aax.SelectPreset(0, true));
  EXPECT_STREQ(aax.PresetName(0), "Factory Default");
  // Gain, Mode and Bypass return to 0, 1 and 0. GUI Scale stays at 1.5 because selecting with true
  // leaves the unstored parameter alone.
  EXPECT_EQ(aax.Values(), (Values{0.0, 1.0, 0.0, 1.5}));
}

std::string UserPreset(const char* name, const char* product = "Morvane") {
  return std::string("<PresetXMLTree><PluginVendor>Quenfield</PluginVendor><PluginName>") + product +
         "</PluginName><PluginVersion>1</PluginVersion><Preset name=\"" + name +
         "\"><Parameter><Param name=\"Gain\" val=\"3\"/><Param name=\"GUI Scale\" val=\"2\"/></Parameter></Preset>"
         "</PresetXMLTree>";
}

TEST_F(PresetManagerTest, UserPresetsFollowTheFactoryPresetsInNameOrder) {
  fs::create_directories(ProductFolder());
  WriteUserPreset("b.tps", UserPreset("Bee"));
  WriteUserPreset("a.tps", UserPreset("Ay"));
  WriteUserPreset("c.tps", "damaged");
  WriteUserPreset("d.tps", UserPreset("Other", "Pellinor"));
  WriteUserPreset("notes.txt", UserPreset("Notes"));
  WriteUserPreset("x.tps.bak", UserPreset("Backup"));
  // The percent signs must come through as plain text; used as a printf format they would be read
  // as conversions. This file also sorts first, since '%' comes before 'a'.
  WriteUserPreset("%s%n%x.tps", UserPreset("Odd %s name"));
  // A folder with the right extension must not be taken for a preset file.
  fs::create_directories(ProductFolder() + "folder.tps");

  Product product;
  // Three built-in slots and three accepted files fill slots 0 to 5. The damaged file, the other
  // product's file and those with another extension leave no gap.
  EXPECT_EQ(Names(product),
            (std::vector<std::string>{"Init", "Loud", "Quiet", "Odd %s name", "Ay", "Bee", "empty 6", "empty 7"}));
  EXPECT_FALSE(product.PresetAt(6)->initialised);
  // The file's GUI scale carries no store flag: the slot holds the default.
  StateTestPlugin reader;
  ASSERT_GE(reader.ReadState(&product.PresetAt(4)->chunk, 0), 0);
  EXPECT_EQ(reader.Values(), (Values{3.0, 1.0, 0.0, 1.0}));

  product.SetPresetName(0, "Working");
  // With false, slot 0 survives with its name while the user presets are read again. The count
  // stays at 8, so a rebuild replaces the entries instead of adding to them.
  product.RebuildPresetList(false);
  EXPECT_EQ(product.NumPresets(), 8);
  EXPECT_STREQ(product.PresetName(0), "Working");
  EXPECT_STREQ(product.PresetName(5), "Bee");

  const std::string defaultChunk = BytesOf(product.DefaultRecord()->chunk);
  // With true, slot 0 is made anew and "Working" gives way to "Init"; the factory record must keep
  // the same bytes.
  product.RebuildPresetList(true);
  EXPECT_EQ(product.NumPresets(), 8);
  EXPECT_STREQ(product.PresetName(0), "Init");
  EXPECT_EQ(BytesOf(product.DefaultRecord()->chunk), defaultChunk);
}

}  // namespace
