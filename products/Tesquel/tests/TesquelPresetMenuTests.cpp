// The preset selector at the top of Tesquel's editor: its arrows, the shortened name and the
// menu its name opens, with scripted choices and file dialogs; ".tps" files that are cut short,
// malformed, another product's or named in capitals are refused and change nothing.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "products/Tesquel/tests/TesquelEditorRig.h"
#include "products/Tesquel/vector/TesquelMenus.h"

namespace {

using namespace tesquel;

class TesquelPresetMenu : public TesquelEditorTest {
 public:
  static constexpr int kSelector = 18;
  IExtPresetMenu_SVG1_New& Selector() const { return *static_cast<IExtPresetMenu_SVG1_New*>(Control(kSelector)); }
  std::string Folder() const { return plugin->ProductDataFolder().Get(); }
  // The name field's menu: the item chosen (none: dismissed), a file dialog answered when given.
  void Choose(const char* item, std::optional<std::optional<std::string>> dialog = std::nullopt) {
    if (dialog) Backend().AnswerFileDialog(*dialog);
    if (item)
      Backend().AnswerMenu(item);
    else
      Backend().AnswerMenuCancel();
    Click(300, 15);
  }
  void Previous() { Click(191, 15); }
  void Next() { Click(403, 15); }
  std::vector<double> Values() const { return ProductFixture::Values(*plugin); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

TEST_F(TesquelPresetMenu, TheMenuListsTheSlotsAndUserPresetsOnlyWhenThereAreSome) {
  const int n = plugin->NumPresets(), f = plugin->FactoryPresetCount();
  ASSERT_EQ(f, n - 1) << "the factory presets fill every slot but the working one";
  Choose(nullptr);
  const auto& items = Backend().MenusShown().back().menu.items;
  const char* labels[] = {"Load Preset...", "Reset to Default", "", "Save Preset...", "Save as Default", "", "Factory"};
  ASSERT_EQ(items.size(), std::size(labels)) << "no \"User\"";
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].label, labels[i]) << i;
  ASSERT_EQ(items[6].submenu.size(), size_t(n - 1));
  for (int slot = 1; slot < n; ++slot) EXPECT_EQ(items[6].submenu[size_t(slot - 1)].label, plugin->PresetName(slot));
  EXPECT_FALSE(graphics->mouseDown) << "the menu took the release";

  Choose("Save Preset...", Folder() + "Mine.tps");
  ASSERT_EQ(plugin->NumPresets(), n + 1);
  Choose(plugin->PresetName(3));
  Choose(nullptr);
  const auto& again = Backend().MenusShown().back().menu.items;
  ASSERT_EQ(again.size(), 8u);
  EXPECT_EQ(again[7].label, "User");
  ASSERT_EQ(again[7].submenu.size(), 1u);
  EXPECT_EQ(again[7].submenu[0].label, "Mine");
  EXPECT_TRUE(again[6].submenu[2].checked) << "the chosen slot";
  Choose("Mine");
  EXPECT_EQ(Selector().lastChosen, n);
  EXPECT_STREQ(plugin->PresetName(0), "Mine");
}

// The arrows from no choice, through the slots, at both ends and after a reset to the default.
TEST_F(TesquelPresetMenu, TheArrowsStepThroughTheSlotsWithoutWrapping) {
  const int n = plugin->NumPresets();
  const std::vector<double> start = Values();
  Previous();
  EXPECT_EQ(Selector().lastChosen, -1);
  EXPECT_EQ(Values(), start) << "nothing chosen yet: the previous arrow does nothing";
  Next();
  EXPECT_EQ(Selector().lastChosen, 1);
  EXPECT_STREQ(plugin->PresetName(0), plugin->PresetName(1));
  Next();
  EXPECT_EQ(Selector().lastChosen, 2);
  Previous();
  Previous();
  EXPECT_EQ(Selector().lastChosen, 1) << "no step below slot 1";
  Choose(plugin->PresetName(n - 1));
  EXPECT_EQ(Selector().lastChosen, n - 1);
  Next();
  EXPECT_EQ(Selector().lastChosen, n - 1) << "no step past the last slot";
  EXPECT_FALSE(Selector().nextPressed) << "released";
  Choose("Reset to Default");
  EXPECT_EQ(Selector().lastChosen, -1);
  Next();
  EXPECT_EQ(Selector().lastChosen, 1);
}

TEST_F(TesquelPresetMenu, TheNameIsShortenedPastTwentyCharacters) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOP..."}, {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"}};
  for (const auto& c : cases) {
    plugin->SetPresetName(0, c.name);
    PaintAll();
    EXPECT_STREQ(Selector().displayText.Get(), c.shown);
  }
}

// The proposed name has a blank for each character that is no letter or digit; a cancelled dialog
// writes nothing and sends nothing; a name with two dots is cut at the last one.
TEST_F(TesquelPresetMenu, SavingProposesAndCutsTheFileName) {
  const int n = plugin->NumPresets();
  plugin->SetPresetName(0, "Loud / Quiet");
  Choose("Save Preset...", std::optional<std::string>());
  EXPECT_EQ(Backend().FileDialogsShown().back().fileName, Folder() + "Loud   Quiet");
  EXPECT_TRUE(Backend().FileDialogsShown().back().save);
  EXPECT_EQ(plugin->NumPresets(), n) << "nothing saved";

  Next();
  Choose("Save Preset...", Folder() + "My.best.tps");
  EXPECT_TRUE(std::filesystem::exists(Folder() + "My.best.tps"));
  ASSERT_EQ(plugin->NumPresets(), n + 1) << "the plug-in heard of the saved file";
  EXPECT_STREQ(plugin->PresetName(n), "My.best");
  EXPECT_EQ(Selector().lastChosen, -1);
}

// A file is read before slot 0 is taken: one refused leaves the unsaved edits, the working slot's
// name and the chosen slot as they were; a capital extension is not read at all.
TEST_F(TesquelPresetMenu, RefusedFilesChangeNothing) {
  SetFromHost(kRmsRefLevel, -12.0);
  Choose("Save Preset...", Folder() + "Good.tps");
  const std::string good = Read(Folder() + "Good.tps");
  ASSERT_GT(good.size(), 100u);
  ASSERT_TRUE(plugin->SavePresetXmlFile("Quenfield", "Halvora", "4.3.4", Folder().c_str(), "Foreign", ".tps", "Foreign",
                                        false));
  Write(Folder() + "Cut.tps", good.substr(0, good.size() / 2));
  Write(Folder() + "Garbled.tps", "<?xml version=\"1.0\"?><Preset><Param index=\"7\" value=\"x\"></Pre");
  Write(Folder() + "Caps.TPS", good);
  Write(Folder() + "Empty.tps", "");

  Next();
  SetFromHost(kRmsRefLevel, -30.0);  // an unsaved edit
  SetFromHost(kEbuGain, 4.0);
  plugin->SetPresetName(0, "Edited");
  const std::vector<double> edited = Values();
  for (const char* file : {"Cut.tps", "Garbled.tps", "Foreign.tps", "Caps.TPS", "Empty.tps", "Missing.tps", ".tps"}) {
    Choose("Load Preset...", Folder() + file);
    EXPECT_EQ(Values(), edited) << file;
    EXPECT_STREQ(plugin->PresetName(0), "Edited") << file;
    EXPECT_EQ(Selector().lastChosen, 1) << file;
  }
  EXPECT_EQ(Backend().FileDialogsShown().back().fileName, Folder() + ".");

  Choose("Load Preset...", Folder() + "Good.tps");
  EXPECT_EQ(Value(kRmsRefLevel), -12.0);
  EXPECT_EQ(plugin->rmsRefLevel, -12.0) << "the instance took it";
  EXPECT_STREQ(plugin->PresetName(0), "Good");
  EXPECT_EQ(Selector().lastChosen, 1) << "a loaded file keeps the chosen slot";
}

TEST_F(TesquelPresetMenu, SaveAsDefaultMakesTheNextInstancesDefault) {
  SetFromHost(kDialRefLevel, -27.0);
  Choose("Save as Default");
  const auto next = Make();
  EXPECT_EQ(next->ParameterAt(kDialRefLevel)->value, -27.0);
}

}  // namespace
