// The preset bar on a product with a preset manager, in a temporary data folder: the menu's
// slot arithmetic, stepping, file loading and saving through scripted menus and dialogs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/PresetMenuModel.h"
#include "framework/graphics/tests/ControlFixture.h"
#include "framework/graphics/tests/PresetProduct.h"

namespace {

namespace fs = std::filesystem;

// These codes lie above PresetProduct's three parameter indices (0 to 2), so its
// ApplyParameterChange hook stores them in codes instead of taking them for parameter changes.
constexpr int kSaveCode = 133, kSaveDefaultCode = 134, kRandomizeCode = 135;

// SetUp prepares just the folder and the host window. Each test must call Open before it touches
// plug, editor, window or bar, which are null until then.
class PresetMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's files. Tests
    // within one process share the path, so leftovers are removed before the folder is made.
    root = fs::temp_directory_path() / ("qf-presetbar-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Must be set before the first PresetProduct is constructed, because that constructor works
    // out the data folder and lists the presets in it.
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 500, 350}, nullptr, nullptr});
  }
  void TearDown() override {
    // plug is still null if the test never got as far as Open; delete accepts that.
    delete plug;
    platform::DestroyWindow(host);
    platform::SetWindowBackend(nullptr);
    fs::remove_all(root);
  }
  // Writes user presets with the given names (gain 1, 2, ...) and makes the product and its
  // editor with the preset bar: preset button at (10, 10), previous at (40, 10), next at (70, 10).
  void Open(const std::vector<std::string>& userPresets, bool earlierForm = false, int randomize = -1) {
    {
      // The files have to exist before plug is made, since its constructor builds the preset list
      // once. A separate product writes them, so the gains set here never reach the product under
      // test.
      PresetProduct writer;
      for (size_t i = 0; i < userPresets.size(); ++i) {
        writer.ParameterAt(kPGain)->value = 1.0 + static_cast<double>(i);
        ASSERT_TRUE(writer.SavePresetXmlFile("Quenfield", "PresetBar", "1.3.1", writer.ProductDataFolder().Get(),
                                             userPresets[i].c_str(), ".tps", userPresets[i].c_str(), false));
      }
    }
    plug = new PresetProduct();
    editor = new IGraphicsWin(plug, 300, 100, 25);
    editor->moduleHandle = platform::ThisModule();
    const ISkinImage button = editor->LoadSkinImage(kImgButton, "button.png", 2);
    const IResizeLayout layout = IResizeLayout::FromBounds(IBounds(10, 10, 250, 26));
    const HeapString folder = plug->ProductDataFolder();
    // The earlier constructor takes no randomize code. With the later one, the default of -1
    // leaves the randomize entry out of the menu.
    if (earlierForm)
      bar = new IExtPresetMenuNew(plug, layout, 10, 10, button, IBounds(100, 10, 250, 26), IFontStyle(12), 40, 10,
                                  button, 70, 10, button, kSaveCode, kSaveDefaultCode, plug->FactoryPresetCount(),
                                  folder.Get(), "tps fxp", "tps", 22, plug->DefaultRecord());
    else
      bar =
          new IExtPresetMenuNew(plug, layout, 10, 10, button, IBounds(100, 10, 250, 26), IFontStyle(12), 40, 10, button,
                                70, 10, button, kSaveCode, kSaveDefaultCode, randomize, plug->FactoryPresetCount(),
                                folder.Get(), "tps fxp", "tps", 22, plug->DefaultRecord());
    editor->AddControl(bar);
    plug->ConnectGraphics(editor);
    window = editor->OpenWindow(host);
    ASSERT_NE(window, nullptr);
    // Copied because folder is gone when Open returns. Tests append file names directly, so they
    // rely on the path ending in a separator.
    userFolder = folder.Get();
  }
  platform::HeadlessBackend& Backend() { return *platform::Headless(); }
  void Click(int x, int y) {
    platform::InjectButton(*window, platform::MouseButton::Left, true, x, y);
    platform::InjectButton(*window, platform::MouseButton::Left, false, x, y);
  }
  // The answer is queued before the click because the menu opens and is answered while the click
  // is handled. The point (15, 15) lies inside the preset button, which covers 10 to 34 across and
  // 10 to 26 down. A test that expects a file dialog queues that answer earlier still.
  void Choose(const char* item) {
    Backend().AnswerMenu(item);
    Click(15, 15);
  }
  // A ticked entry gains " *" and a separator appears as an empty label. Submenus are not
  // followed, so tests wrap a submenu in a PopupMenu of its own to list it.
  std::vector<std::string> Labels(const platform::PopupMenu& menu) const {
    std::vector<std::string> labels;
    for (const auto& item : menu.items) labels.push_back(item.label + (item.checked ? " *" : ""));
    return labels;
  }
  const platform::PopupMenu& LastMenu() { return Backend().MenusShown().back().menu; }
  double Gain() const { return plug->ParameterAt(kPGain)->value; }
  // Counts from the product's creation. Tests that make several changes therefore compare against
  // a count taken beforehand.
  size_t Reports() const { return plug->CallsOf(HostCallKind::SendValue).size(); }

  fs::path root;
  std::string userFolder;
  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
  PresetProduct* plug = nullptr;
  IGraphicsWin* editor = nullptr;
  IExtPresetMenuNew* bar = nullptr;
};

TEST_F(PresetMenuTest, FactoryAndUserSubmenusFollowTheSlots) {
  Open({"User One", "User Two"});
  // One working slot, three factory presets and two user presets: 1 + 3 + 2 = 6.
  ASSERT_EQ(plug->NumPresets(), 6);
  Choose("User Two");
  const platform::PopupMenu& menu = LastMenu();
  EXPECT_EQ(Labels(menu), (std::vector<std::string>{"Load Preset...", "Reset to Default", "", "Save Preset...",
                                                    "Save as Default", "", "Factory", "", "User"}));
  // Separators count as items, which puts the factory submenu at index 6 and the user submenu at
  // 8.
  EXPECT_EQ(Labels(platform::PopupMenu{menu.items[6].submenu}),
            (std::vector<std::string>{"Factory A", "Factory B", "Factory C"}));
  // Nothing is ticked although User Two was just chosen: the menu was built before the choice was
  // made.
  EXPECT_EQ(Labels(platform::PopupMenu{menu.items[8].submenu}), (std::vector<std::string>{"User One", "User Two"}));
  // The second user entry is slot 3 + 1 + 1, now copied into the working slot.
  EXPECT_EQ(bar->lastChosen, 5);
  EXPECT_EQ(plug->currentPreset, 0);
  EXPECT_STREQ(plug->PresetName(0), "User Two");
  // User Two was the second file written, so its gain is 1.0 + 1.
  EXPECT_DOUBLE_EQ(Gain(), 2.0);
  EXPECT_EQ(Reports(), 3u);  // every parameter reported to the host
  EXPECT_EQ(plug->CallsOf(HostCallKind::RequestRefresh).size(), 1u);
  Choose("Factory B");
  // This is the menu from which Factory B was picked, so the tick still marks the choice before
  // it.
  EXPECT_EQ(Labels(platform::PopupMenu{LastMenu().items[8].submenu}),
            (std::vector<std::string>{"User One", "User Two *"}));
  EXPECT_EQ(bar->lastChosen, 2);
  EXPECT_DOUBLE_EQ(Gain(), -6.0);
  EXPECT_EQ(plug->ParameterAt(kPMode)->value, 2.0);
  // Opening the menu once more and cancelling reveals the tick for Factory B without changing the
  // choice.
  Backend().AnswerMenuCancel();
  Click(15, 15);
  EXPECT_EQ(Labels(platform::PopupMenu{LastMenu().items[6].submenu}),
            (std::vector<std::string>{"Factory A", "Factory B *", "Factory C"}));
  EXPECT_EQ(bar->lastChosen, 2);
}

TEST_F(PresetMenuTest, WithoutUserPresetsThereIsNoUserEntry) {
  Open({});
  Backend().AnswerMenuCancel();
  Click(15, 15);
  // With no user presets the separator before the user entry goes as well, so Factory is the last
  // item.
  EXPECT_EQ(Labels(LastMenu()), (std::vector<std::string>{"Load Preset...", "Reset to Default", "", "Save Preset...",
                                                          "Save as Default", "", "Factory"}));
}

TEST_F(PresetMenuTest, EarlierFormAndRandomizeEntry) {
  Open({"U"}, true);
  Backend().AnswerMenuCancel();
  Click(15, 15);
  const std::vector<std::string> labels = Labels(LastMenu());
  // Skips the first five entries, up to Save as Default. What remains shows that this form puts no
  // separator between Factory and User.
  const std::vector<std::string> tail(labels.begin() + 5, labels.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"", "Factory", "User"}));
}

TEST_F(PresetMenuTest, RandomizeAndSaveAsDefaultReportTheirCodesAndKeepTheChoice) {
  Open({"U"}, false, kRandomizeCode);
  Choose("Factory A");
  Choose("Randomize Parameter");
  EXPECT_EQ(Labels(LastMenu()).back(), "Randomize Parameter");
  Choose("Save as Default");
  // Only the two commands appear here, in the order chosen. Neither counts as a preset choice, so
  // lastChosen still names Factory A.
  EXPECT_EQ(plug->codes, (std::vector<int>{kRandomizeCode, kSaveDefaultCode}));
  EXPECT_EQ(bar->lastChosen, 1);
}

TEST_F(PresetMenuTest, PreviousAndNextStepWithinTheSlots) {
  Open({"U1"});  // slots 0..4
  const struct {
    int x;             // 40 previous, 70 next
    int lastChosen;    // after the click
    const char* name;  // of slot 0 after it
  } steps[] = {
      {40, -1, "Init"},  // previous before any choice: nothing
      {70, 1, "Factory A"}, {70, 2, "Factory B"},
      {40, 1, "Factory A"}, {40, 1, "Factory A"},  // previous at the first preset: nothing
      {70, 2, "Factory B"}, {70, 3, "Factory C"},
      {70, 4, "U1"},        {70, 4, "U1"},  // next at the last slot: nothing
  };
  for (const auto& s : steps) {
    // Read before the press, because the step is taken when the button goes down, not when it is
    // released.
    const int last = bar->lastChosen;
    // Two pixels in from the button's left edge. The buttons are 24 wide, so 42 and 72 fall inside
    // the previous and the next one.
    platform::InjectButton(*window, platform::MouseButton::Left, true, s.x + 2, 15);
    // A button that moved shows its pressed frame while held.
    const int button = s.x == 40 ? IExtPresetMenuNew::kPreviousButton : IExtPresetMenuNew::kNextButton;
    EXPECT_EQ(bar->pressed[button] != 0, bar->lastChosen != last) << s.x;
    platform::InjectButton(*window, platform::MouseButton::Left, false, s.x + 2, 15);
    // With nothing chosen (-1), next goes to slot 1. Slot 0 is the working copy and is never a
    // stop; the walk stays within 1 to 4.
    EXPECT_EQ(bar->lastChosen, s.lastChosen) << s.x;
    EXPECT_STREQ(plug->PresetName(0), s.name) << s.x;
  }
  EXPECT_FALSE(bar->pressed[IExtPresetMenuNew::kNextButton]);
  // The product now refuses the step. Starting from slot 1 leaves room to move on to 2, so an
  // unchanged lastChosen can only come from the refusal.
  plug->refusedKind = kTransferStepPreset;
  bar->lastChosen = 1;
  Click(72, 15);
  EXPECT_EQ(bar->lastChosen, 1);
}

// Open gives the bar a maximum of 22. The 30-character name is cut to 18 characters plus three
// dots, 21 in all, while the name of exactly 22 is shown whole. Percent signs must come through
// unchanged, so a name must never be used as a format string.
TEST_F(PresetMenuTest, ShownNameIsShortenedToTheMaximumLength) {
  Open({});
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqr..."},
               {"abcdefghijklmnopqrstuv", "abcdefghijklmnopqrstuv"},
               {"%s%n %d", "%s%n %d"}};
  // Paint is called directly here, outside a redraw, so the area to draw is set by hand to the
  // whole editor.
  editor->drawArea = IBounds(0, 0, 300, 100);
  for (const auto& c : cases) {
    plug->SetPresetName(0, c.name);
    // Paint is what refreshes shownName from slot 0; renaming the slot alone is enough for the
    // next drawing to pick it up.
    EXPECT_TRUE(bar->Paint(editor));
    EXPECT_STREQ(bar->shownName.Get(), c.shown);
  }
}

TEST(ReplaceNonAlphanumeric, BlanksEveryOtherByte) {
  // Each replaced byte becomes one blank, so the length stays the same: the four characters
  // between "warm" and "2" give four blanks.
  EXPECT_STREQ(ReplaceNonAlphanumeric("Bass (warm) + 2").Get(), "Bass  warm    2");
  // The accented letter takes two bytes in UTF-8, so together with the percent sign it leaves
  // three blanks.
  EXPECT_STREQ(ReplaceNonAlphanumeric("Caf\xc3\xa9%s").Get(), "Caf   s");
  EXPECT_STREQ(ReplaceNonAlphanumeric(nullptr).Get(), "");
}

TEST_F(PresetMenuTest, SavePresetWritesATpsFileAndForgetsTheChoice) {
  Open({});
  Choose("Factory A");
  plug->SetPresetName(0, "Lead (bright)+");
  // The answer carries the wrong extension on purpose: the checks below expect it to be replaced
  // by tps, not kept or added to.
  Backend().AnswerFileDialog(userFolder + "mix.fxp");
  Choose("Save Preset...");
  ASSERT_EQ(Backend().FileDialogsShown().size(), 1u);
  const platform::FileDialogRequest& request = Backend().FileDialogsShown()[0];
  EXPECT_TRUE(request.save);
  // The suggested name is slot 0's name with its punctuation blanked, so "Lead (bright)+" ends in
  // two blanks.
  EXPECT_EQ(request.fileName, userFolder + "Lead  bright  ");
  EXPECT_EQ(request.folder, userFolder);
  EXPECT_EQ(request.filter, "*.tps");
  EXPECT_TRUE(fs::exists(userFolder + "mix.tps"));
  EXPECT_FALSE(fs::exists(userFolder + "mix.fxp"));
  EXPECT_EQ(plug->codes, (std::vector<int>{kSaveCode}));
  EXPECT_EQ(bar->lastChosen, -1);
  // Cancelled: nothing written, nothing reported.
  Choose("Save Preset...");
  // No answer was queued for this second dialog, so codes still holds just the entry from the
  // first save.
  EXPECT_EQ(plug->codes.size(), 1u);
}

TEST_F(PresetMenuTest, LoadPresetAppliesAGoodFileAndKeepsEditsWhenALoadFails) {
  Open({"Stored"});  // gain 1.0 in the file
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // dialog names the file.
  std::ofstream(userFolder + "broken.tps") << "<not a preset";
  // 7.5 matches neither the file's gain of 1.0 nor the default of -3.0, so a partial load or a
  // fallback to the default would show.
  plug->ParameterAt(kPGain)->value = 7.5;  // an unsaved edit
  const size_t before = Reports();
  for (const std::string& file : {userFolder + "broken.tps", userFolder + "Stored.TPS", userFolder + "Stored.txt",
                                  userFolder + "missing.fxp", std::string()}) {
    // The empty entry stands for a cancelled dialog.
    if (file.empty())
      Backend().AnswerFileDialog(std::nullopt);
    else
      Backend().AnswerFileDialog(file);
    Choose("Load Preset...");
    EXPECT_DOUBLE_EQ(Gain(), 7.5) << file;
  }
  EXPECT_EQ(Reports(), before);
  const platform::FileDialogRequest& request = Backend().FileDialogsShown()[0];
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.fileName, userFolder + ".");
  // The load filter is built from the list "tps fxp" given to the bar, whereas saving offers tps
  // alone.
  EXPECT_EQ(request.filter, "*.tps;*.fxp");

  // Makes a choice first, so that the check for -1 below shows the load forgetting it.
  Choose("Factory B");
  plug->ParameterAt(kPScale)->value = 1.5;  // carries no store flag: a preset file leaves it
  Backend().AnswerFileDialog(userFolder + "Stored.tps");
  Choose("Load Preset...");
  EXPECT_DOUBLE_EQ(Gain(), 1.0);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kPScale)->value, 1.5);
  EXPECT_STREQ(plug->PresetName(0), "Stored");
  EXPECT_EQ(plug->currentPreset, 0);
  EXPECT_EQ(bar->lastChosen, -1);
  // The last report is for the third parameter: even one the file does not hold is sent, with its
  // current value.
  EXPECT_DOUBLE_EQ(plug->CallsOf(HostCallKind::SendValue).back().value, plug->ParameterAt(kPScale)->GetNormalized());
  EXPECT_EQ(Reports(), before + 3 + 3);  // the factory choice and the load each report every parameter
  // Refused: nothing loaded.
  plug->refusedKind = kTransferLoadPresetFile;
  // Differs from the 1.0 in the file, so a load that went ahead would be noticed.
  plug->ParameterAt(kPGain)->value = 3.0;
  Backend().AnswerFileDialog(userFolder + "Stored.tps");
  Choose("Load Preset...");
  EXPECT_DOUBLE_EQ(Gain(), 3.0);
}

TEST_F(PresetMenuTest, LoadPresetReadsProgramFilesIntoTheWorkingSlot) {
  Open({"U"});
  Choose("Factory C");
  // The id matches the one PresetProduct passes to its base and the count matches its parameters.
  // The values are normalized, one for each parameter in index order.
  std::ofstream(userFolder + "p.fxp", std::ios::binary)
      << Fxp("FxCk", FourCharCode("PbTs"), kNumPresetParams, BigEndianFloats({0.75f, 0.25f, 0.5f}));
  const size_t before = Reports();
  Backend().AnswerFileDialog(userFolder + "p.fxp");
  Choose("Load Preset...");
  // 0.75 of the range from -24 to 24 is -24 + 0.75 x 48 = 12.
  EXPECT_DOUBLE_EQ(Gain(), 12.0);
  EXPECT_STREQ(plug->PresetName(0), "Loaded");
  // Factory C was the choice when the file was loaded, yet only its copy in slot 0 is overwritten.
  EXPECT_STREQ(plug->PresetName(3), "Factory C");  // the factory slot is untouched
  EXPECT_EQ(plug->currentPreset, 0);
  EXPECT_EQ(Reports(), before + 3);
  EXPECT_EQ(bar->lastChosen, -1);
}

TEST_F(PresetMenuTest, RescaleFollowsTheEditorsScale) {
  Open({});
  editor->guiScaleX = editor->guiScaleY = 1.5;
  editor->ApplyScale(100, 100, 1.5, 1.5);
  // The button at (10, 10) is 24 by 16. At 1.5 it starts at 15 and measures 36 by 24.
  EXPECT_EQ(bar->buttonBounds[IExtPresetMenuNew::kPresetButton], IBounds(15, 15, 51, 39));
  EXPECT_EQ(bar->buttonBounds[IExtPresetMenuNew::kNextButton], IBounds(105, 15, 141, 39));
  EXPECT_EQ(bar->nameBounds, IBounds(150, 15, 375, 39));
  EXPECT_EQ(bar->images[IExtPresetMenuNew::kPreviousButton].width, 36);
  // The picture holds two frames one above the other, so it is twice as high as the button.
  EXPECT_EQ(bar->images[IExtPresetMenuNew::kPreviousButton].height, 48);
  // The unscaled picture keeps its 32 rows beside the scaled copy.
  EXPECT_EQ(bar->unscaledImages[IExtPresetMenuNew::kPreviousButton].height, 32);
  EXPECT_EQ(bar->textStyle.size, 18);
  EXPECT_EQ(bar->drawBounds, IBounds(15, 15, 375, 39));
  // The scaled next button answers at its new place.
  Click(140, 30);
  EXPECT_EQ(bar->lastChosen, 1);
}

TEST_F(PresetMenuTest, ResetToDefaultCopiesTheDefaultPreset) {
  Open({});
  Choose("Factory A");
  EXPECT_DOUBLE_EQ(Gain(), 6.0);
  Choose("Reset to Default");
  // The bar copies the record Open took from plug->DefaultRecord(), which holds the preset made in
  // FactoryDefaultName: gain -3 and the name "My Default".
  EXPECT_DOUBLE_EQ(Gain(), -3.0);
  EXPECT_STREQ(plug->PresetName(0), "My Default");
  EXPECT_EQ(bar->lastChosen, -1);
}

}  // namespace
