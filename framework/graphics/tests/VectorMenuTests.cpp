// The vector-drawn menus with scripted choices: the preset bar on a product with presets in a
// temporary data folder, the selector menus and the standalone help menu's defaults.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/tests/ControlFixture.h"
#include "framework/graphics/tests/PresetProduct.h"
#include "framework/graphics/vector/IMyPopupMenu_SVG1.h"
#include "framework/graphics/vector/IPresetMenu_SVG1_New.h"
#include "framework/graphics/vector/VectorShapeTable.h"

namespace {

namespace fs = std::filesystem;

const IMouseKeys kLeft(true, false, false, false, false), kRight(false, true, false, false, false);

// A face and a text element of size 12 on top of it.
VectorShape* FaceWithText(VectorShapeTable& table, int index) {
  // The face is a dark grey of 40, far below the brightness the selector test takes for text. The
  // text layer comes last so that it is the reference element.
  VectorShape* shape = table.GetItem(index);
  auto* face = new VectorShapeList;
  face->AddShape(IArgbColour(255, 40, 40, 40), 2, false, IArgbColour(), 0, false, IArgbColour(), 0, 0);
  auto* label = new VectorShapeList;
  label->AddTextShape(HeapString(""), IArgbColour(255, 255, 255, 255), 12, 0, 0);
  shape->AddLayer(face);
  shape->AddLayer(label);
  return shape;
}

// A checked entry gets " *" and a separator shows as an empty label, so one comparison covers
// wording, order and marks. Submenus are not followed; tests pass their items separately.
std::vector<std::string> Labels(const std::vector<platform::PopupMenuItem>& items) {
  std::vector<std::string> labels;
  for (const auto& item : items) labels.push_back(item.label + (item.checked ? " *" : ""));
  return labels;
}
std::vector<std::string> Labels(const platform::PopupMenu& menu) { return Labels(menu.items); }

// Runs the preset bar in a real editor window of the headless backend. Open() writes the user
// presets, builds the product, editor and bar and opens the window; Choose() then injects a click,
// which travels through the window to the bar, whose menu takes the scripted answer. Results are
// read from the product's parameters, its recorded codes and the bar's last choice.
class VectorPresetMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("qf-vectorpresets-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Must be set before a product asks for its data folder, or the presets would go to the user's
    // own data.
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 500, 350}, nullptr, nullptr});
    ASSERT_TRUE(table.Preallocate());
  }
  void TearDown() override {
    // The product goes while the host window and the backend still exist, and the folder is
    // removed last. Deleting a null pointer does nothing, so a test that stopped before Open() can
    // come through here too.
    delete plug;
    platform::DestroyWindow(host);
    platform::SetWindowBackend(nullptr);
    fs::remove_all(root);
  }
  void Open(const std::vector<std::string>& userPresets) {
    {
      // The writer lives in its own block and is gone before the product under test is made, so
      // the files are there when that product looks for presets.
      PresetProduct writer;
      for (size_t i = 0; i < userPresets.size(); ++i) {
        // Every file gets its own gain, 1.0 for the first and 2.0 for the second, so the gain
        // tells which preset was loaded.
        writer.ParameterAt(kPGain)->value = 1.0 + static_cast<double>(i);
        ASSERT_TRUE(writer.SavePresetXmlFile("Quenfield", "PresetBar", "1.3.1", writer.ProductDataFolder().Get(),
                                             userPresets[i].c_str(), ".tps", userPresets[i].c_str(), false));
      }
    }
    plug = new PresetProduct();
    editor = new IGraphicsWin(plug, 300, 100, 25);
    folder = plug->ProductDataFolder().Get();
    // The bar takes the factory count, folder and default record from the product, which is why
    // the product has to come first.
    bar = new IPresetMenu_SVG1_New(plug, IBounds(10, 10, 70, 31), FaceWithText(table, 0), plug->FactoryPresetCount(),
                                   folder.c_str(), plug->DefaultRecord());
    editor->AddControl(bar);
    plug->ConnectGraphics(editor);
    window = editor->OpenWindow(host);
    ASSERT_NE(window, nullptr);
  }
  platform::HeadlessBackend& Backend() { return *platform::Headless(); }
  // Without an item the answer is whatever the test scripted.
  void Choose(const char* item) {
    // Scripted before the press, because the menu fetches its answer while the click is being
    // handled. The point (20, 20) lies inside the bar.
    if (item) Backend().AnswerMenu(item);
    platform::InjectButton(*window, platform::MouseButton::Left, true, 20, 20);
    platform::InjectButton(*window, platform::MouseButton::Left, false, 20, 20);
  }
  double Gain() const { return plug->ParameterAt(kPGain)->value; }

  fs::path root;
  std::string folder;
  VectorShapeTable table;
  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
  PresetProduct* plug = nullptr;
  IGraphicsWin* editor = nullptr;
  IPresetMenu_SVG1_New* bar = nullptr;
};

TEST_F(VectorPresetMenuTest, ListsFactoryAndUserPresetsAndSelectsThem) {
  Open({"User One"});
  // The default is number 0, the three factory presets 1 to 3 and the user preset 4. These are the
  // numbers that lastChosen reports below.
  ASSERT_EQ(plug->NumPresets(), 5);
  Choose("Factory B");
  EXPECT_EQ(Labels(Backend().MenusShown().back().menu),
            (std::vector<std::string>{"Load Preset...", "Reset to Default", "", "Save Preset...", "Save as Default", "",
                                      "Factory", "User"}));
  EXPECT_DOUBLE_EQ(Gain(), -6.0);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kPMode)->value, 2.0);
  EXPECT_EQ(bar->lastChosen, 2);
  EXPECT_EQ(bar->menuOpen, 0);
  Choose("User One");
  EXPECT_DOUBLE_EQ(Gain(), 1.0);
  EXPECT_EQ(bar->lastChosen, 4);
  // The backend keeps the menu as it was when it opened. "User One" was picked from it, so the
  // mark is still on the earlier choice, Factory B.
  const platform::PopupMenu& menu = Backend().MenusShown().back().menu;
  ASSERT_EQ(menu.items.size(), 8u);
  EXPECT_EQ(Labels(menu.items[7].submenu), (std::vector<std::string>{"User One"}));
  EXPECT_EQ(Labels(menu.items[6].submenu), (std::vector<std::string>{"Factory A", "Factory B *", "Factory C"}));

  // A preset that carries no store flag is left as it is by a choice.
  plug->ParameterAt(kPScale)->value = 1.5;
  Choose("Factory A");
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kPScale)->value, 1.5);
  // A cancelled menu must change nothing, so the gain stays at the 6.0 of Factory A.
  Backend().AnswerMenuCancel();
  Choose(nullptr);
  EXPECT_DOUBLE_EQ(Gain(), 6.0);
}

TEST_F(VectorPresetMenuTest, NoUserEntryWithoutUserPresets) {
  Open({});
  Choose("Factory C");
  // One entry fewer than with user presets: "User" is left out instead of opening an empty
  // submenu.
  EXPECT_EQ(Backend().MenusShown().back().menu.items.size(), 7u);
}

TEST_F(VectorPresetMenuTest, SaveWritesATpsFileAndReports) {
  Open({});
  Choose("Factory A");
  // Slot 0 holds the name offered for saving, although the choice just made was number 1.
  plug->SetPresetName(0, "Mix 1/2 (A)");
  Backend().AnswerFileDialog(folder + "mix.tps");
  Choose("Save Preset...");
  ASSERT_EQ(Backend().FileDialogsShown().size(), 1u);
  const platform::FileDialogRequest& request = Backend().FileDialogsShown()[0];
  EXPECT_TRUE(request.save);
  // The slash and both brackets each turn into a space, which accounts for the two spaces before
  // the A and the one at the end.
  EXPECT_EQ(request.fileName, folder + "Mix 1 2  A ");
  EXPECT_EQ(request.filter, "*.tps");
  EXPECT_TRUE(fs::exists(folder + "mix.tps"));
  EXPECT_EQ(plug->codes, (std::vector<int>{IPresetMenu_SVG1_New::kSavedCode}));
  // After a save the sound no longer stands for an entry of the menu, so the choice is forgotten.
  EXPECT_EQ(bar->lastChosen, -1);

  // Cancelled: nothing reported and the choice kept.
  Choose("Factory A");
  Backend().AnswerFileDialog(std::nullopt);
  Choose("Save Preset...");
  EXPECT_EQ(plug->codes.size(), 1u);
  EXPECT_EQ(bar->lastChosen, 1);
  Choose("Save as Default");
  EXPECT_EQ(plug->codes.back(), IPresetMenu_SVG1_New::kDefaultCode);
}

TEST_F(VectorPresetMenuTest, LoadTakesOnlyTpsFilesAndResetTakesTheDefault) {
  Open({"Stored"});                        // gain 1.0 in the file
  // The value 7.5 differs from the file's 1.0 and the default's -3.0, so any load that slipped
  // through would show.
  plug->ParameterAt(kPGain)->value = 7.5;  // an unsaved edit
  // None of these may touch the parameters: another extension, the extension in capitals, a file
  // that does not exist and, in the last round, a cancelled dialog.
  for (const std::string& file :
       {folder + "Stored.fxp", folder + "Stored.TPS", folder + "missing.tps", std::string()}) {
    if (file.empty())
      Backend().AnswerFileDialog(std::nullopt);
    else
      Backend().AnswerFileDialog(file);
    Choose("Load Preset...");
    EXPECT_DOUBLE_EQ(Gain(), 7.5) << file;
  }
  const platform::FileDialogRequest& request = Backend().FileDialogsShown()[0];
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.fileName, folder + ".");
  EXPECT_EQ(request.filter, "*.tps;*.fxp");

  // Moves the gain to -6.0 and the choice to 2, so the load that follows must change the first and
  // leave the second.
  Choose("Factory B");
  Backend().AnswerFileDialog(folder + "Stored.tps");
  Choose("Load Preset...");
  EXPECT_DOUBLE_EQ(Gain(), 1.0);
  // The name comes in with the file and lands in slot 0.
  EXPECT_STREQ(plug->PresetName(0), "Stored");
  EXPECT_EQ(bar->lastChosen, 2) << "loading a file keeps the choice";

  // Goes back to the default record, not to the last loaded file, and clears the choice as saving
  // does.
  Choose("Reset to Default");
  EXPECT_DOUBLE_EQ(Gain(), -3.0);
  EXPECT_EQ(bar->lastChosen, -1);
}

TEST_F(VectorPresetMenuTest, RenamingCutsLongNamesAndTheBarShortensItsText) {
  Open({});
  platform::InjectButton(*window, platform::MouseButton::Right, true, 20, 20);
  platform::InjectButton(*window, platform::MouseButton::Right, false, 20, 20);
  EXPECT_TRUE(Backend().MenusShown().empty()) << "a right click renames";
  // Hands over the typed name as the text entry would. Of 300 characters 255 are kept.
  bar->AcceptTextEntry(std::string(300, 'n').c_str());
  EXPECT_EQ(std::string(plug->PresetName(plug->currentPreset)), std::string(255, 'n'));

  plug->SetPresetName(0, "Factory Default Long");
  // The text starts 6 pixels in from the left edge, and its 12 rows are centred in the bar's 21:
  // 10 + 4 = 14 to 26.
  EXPECT_EQ(bar->textBounds, IBounds(16, 14, 70, 26));
  editor->drawArea = IBounds(0, 0, 300, 100);
  // Painting also works out displayText, so it has to run before the shortened name can be read.
  // The full name has 20 characters.
  bar->Paint(editor);
  EXPECT_LE(bar->displayText.GetLength(), 9) << "60 pixels at size 12";
  EXPECT_EQ(std::string(bar->displayText.Get()).substr(bar->displayText.GetLength() - 3), "...");
}

// Tests the menus that choose a parameter's entry, on the plain control fixture. Here the
// selectors are added straight to the editor, and no preset files or data folder are involved.
class VectorSelectorTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    ASSERT_TRUE(table.Preallocate());
  }
  VectorShapeTable table;
};

TEST_F(VectorSelectorTest, MenuChoiceAndWheelStepTheEntries) {
  auto* selector = Add(new IMyPopupMenu_SVG1(plug, IBounds(10, 10, 110, 31), kCtlMode, FaceWithText(table, 0)));
  EXPECT_EQ(selector->entryCount, 4);
  Backend().AnswerMenu("Mid");
  Click(20, 20);
  // Entry 2 of four is 2 / (4 - 1) in normalised units and 2.0 as the parameter's plain value.
  EXPECT_DOUBLE_EQ(selector->value, 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kCtlMode)->value, 2.0);
  EXPECT_TRUE(selector->menu.IsItemChecked(2));
  EXPECT_EQ(Labels(Backend().MenusShown().back().menu), (std::vector<std::string>{"Off *", "Low", "Mid", "High"}))
      << "the current entry checked when it opened";

  // Wheel up goes towards the first entry: the new entry is the old one minus delta, held between
  // 0 and 3. So 2 with +1 gives 1, 1 with -2 gives 3, and 3 with -1 stays at 3.
  const struct {
    double plain;
    int delta;
    double expected;
  } wheels[] = {{3, -1, 3}, {0, 1, 0}, {2, 1, 1}, {1, -2, 3}};
  for (const auto& w : wheels) {
    // Only the parameter is set, which shows that the selector's wheel starts from the parameter's
    // value and not from its own copy.
    plug->ParameterAt(kCtlMode)->value = w.plain;
    selector->HandleWheel(20, 20, IMouseKeys(), w.delta);
    EXPECT_DOUBLE_EQ(plug->ParameterAt(kCtlMode)->value, w.expected) << w.plain << " " << w.delta;
  }

  // One entry only: the value stays a number.
  auto* single = Add(new IMyPopupMenu_SVG1(plug, IBounds(10, 40, 110, 61), kCtlOne, FaceWithText(table, 1)));
  Backend().AnswerMenu("Only");
  Click(20, 50);
  EXPECT_EQ(single->value, 0.0);
  // With a single entry the usual entry / (count - 1) would be 0 / 0, which is not a number. Both
  // the menu and the wheel have to avoid it.
  single->HandleWheel(20, 50, IMouseKeys(), -1);
  EXPECT_FALSE(std::isnan(single->value));
  EXPECT_EQ(single->value, 0.0);

  // The value text drawn in the field's text box.
  editor->drawArea = IBounds(0, 0, kWidth, kHeight);
  editor->DrawBitmap()->Clear(0xff000000);
  selector->Paint(editor);
  bool text = false;
  // Looks for bright red values in the centred rows 14 to 25. The face has 40 there, so anything
  // above 0x80 comes from the white text.
  for (int y = 14; y < 26; ++y)
    for (int x = 10; x < 110; ++x) text = text || (DrawnAt(x, y) >> 16 & 0xff) > 0x80;
  EXPECT_TRUE(text);
}

TEST_F(VectorSelectorTest, GuiScaleSelectorHandsItsChoiceToTheProduct) {
  IParamValue* scale = plug->ParameterAt(0);
  // Defined before the selector is built. The selector is given no index and binds itself to
  // parameter 0.
  scale->DefineEnum("GUI Scale", 1, 3);
  const char* texts[] = {"75%", "100%", "150%"};
  for (int i = 0; i < 3; ++i) scale->AddValueText(i, texts[i]);
  auto* selector = Add(new IMyPopupMenuGUIScale_SVG1(plug, IBounds(10, 10, 110, 31), FaceWithText(table, 0)));
  EXPECT_EQ(selector->paramIndex, 0);
  Backend().AnswerMenu("150%");
  Click(20, 20);
  EXPECT_DOUBLE_EQ(scale->value, 2.0);
  Backend().AnswerMenuCancel();
  // Counted after the first choice, so a send caused by the cancelled menu would stand out.
  const size_t sent = plug->SentValues(0).size();
  Click(20, 20);
  EXPECT_EQ(plug->SentValues(0).size(), sent) << "no choice, nothing handed over";
  // Unlike its sibling above, this selector ignores the wheel, so the scale changes by a menu
  // choice alone.
  selector->HandleWheel(20, 20, IMouseKeys(), 1);
  EXPECT_DOUBLE_EQ(scale->value, 2.0) << "no wheel";
}

TEST_F(VectorSelectorTest, StandaloneHelpMenuOffersTheTooltipSwitchOfParameterTwo) {
  auto* help = Add(new IMyHelpMenuExt(plug, IBounds(10, 10, 30, 30), "https://example.invalid/manual.pdf",
                                      "https://example.invalid/changes"));
  EXPECT_EQ(help->tooltipIndex, 2);
  // Opened by a direct call, without a click. The switch comes last, as entry 6 of 7.
  help->OpenHelpMenuStandalone();
  const platform::PopupMenu& menu = Backend().MenusShown().back().menu;
  ASSERT_EQ(menu.items.size(), 7u);
  EXPECT_EQ(menu.items[6].label, "Enable Tooltips");
}

}  // namespace
