// The compact preset menu on a product with a preset manager, in a data folder of its own: the
// arrows' slot arithmetic, the shortened name, every menu entry through scripted menus and
// dialogs, and preset files that must not load.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/core/PresetRecord.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/graphics/tests/ControlFixture.h"
#include "framework/graphics/tests/PresetProduct.h"
#include "products/Ulvandor/controls/IExtPresetMenu1New.h"

namespace {

namespace fs = std::filesystem;

constexpr int kArrowImage = 301;                        // two frames of 24 x 16
constexpr int kListChanged = 162, kSaveDefault = 163;  // codes past the parameters
// Points inside the controls set up below: the arrows span x 10 to 34 and 36 to 60, the name field
// 66 to 250.
constexpr int kLeftX = 12, kRightX = 38, kFieldX = 100, kRowY = 15;

class CompactPresetMenuTest : public ProductControlFixture<PresetProduct> {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; a leftover folder of the
    // same name is removed first.
    root = fs::temp_directory_path() / ("qf-compact-menu-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Has to precede the base SetUp, after which the product exists and its data folder is asked
    // for.
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    ProductControlFixture::SetUp();
    folder = plug->ProductDataFolder().Get();
    const ISkinImage arrow = Image(kArrowImage, 2);
    // The 20 is the name limit that the shortening test counts against.
    menu = Add(new IExtPresetMenu1New(plug, IBounds(10, 10, 250, 32), IBounds(66, 10, 250, 32), IFontStyle(12), 10,
                                      10, arrow, 36, 10, arrow, kListChanged, kSaveDefault, plug->FactoryPresetCount(),
                                      folder.c_str(), "tps fxp", "tps", 20, plug->DefaultRecord()));
  }
  void TearDown() override {
    // The product is torn down before its folder is deleted, so nothing still in use loses its
    // files.
    ProductControlFixture::TearDown();
    fs::remove_all(root);
  }

  // User presets of gain 1, 2, ... listed after the factory presets, as the product lists them
  // when the menu reports a saved file.
  void AddUserPresets(std::initializer_list<const char*> names) {
    const double gain = Gain();
    double stored = 1.0;
    for (const char* name : names) {
      // The first name is saved with gain 1, the second with 2 and so on, so a test can tell from
      // the gain which preset was loaded.
      plug->ParameterAt(kPGain)->value = stored++;
      ASSERT_TRUE(plug->SavePresetXmlFile("Quenfield", "PresetBar", "1.3.1", folder.c_str(), name, ".tps", name, false));
    }
    // The saves went through the live parameter, so the gain from before the call is put back.
    plug->ParameterAt(kPGain)->value = gain;
    plug->RebuildPresetList(false);
  }
  void Choose(const char* item) {
    // The answer is queued before the click, because the menu asks for it while the click is being
    // handled.
    Backend().AnswerMenu(item);
    Click(kFieldX, kRowY);
  }
  void Load(const std::string& file) {
    // Queued first for the same reason: choosing the entry opens the dialog.
    Backend().AnswerFileDialog(folder + file);
    Choose("Load Preset...");
  }
  // Factory A chosen, then an edit that no slot holds yet.
  void StartEdited() {
    Choose("Factory A");
    ASSERT_EQ(menu->lastChosen, 1);
    // No preset in the list holds 7.5, so finding it later means that nothing was loaded over the
    // edit.
    plug->ParameterAt(kPGain)->value = 7.5;
    plug->ParameterAt(kPScale)->value = 1.5;  // carries no store flag: presets leave it
    // Drops the calls and codes caused by the setup, so the counts cover only the action under
    // test.
    plug->ClearCalls();
    plug->codes.clear();
  }
  std::vector<std::string> Labels(const std::vector<platform::PopupMenuItem>& items) const {
    std::vector<std::string> labels;
    // A separator comes out as an empty string and a ticked item ends in " *", so a whole menu
    // compares as one list.
    for (const auto& item : items) labels.push_back(item.label + (item.checked ? " *" : ""));
    return labels;
  }
  double Gain() const { return plug->ParameterAt(kPGain)->value; }
  // Counts the values sent to the host since the last ClearCalls: 3 after a preset change in these
  // tests, 0 when nothing changed.
  size_t Reports() const { return plug->CallsOf(HostCallKind::SendValue).size(); }

  fs::path root;
  std::string folder;
  IExtPresetMenu1New* menu = nullptr;
};

TEST_F(CompactPresetMenuTest, ArrowsStepWithinTheSlotsWithoutWrapping) {
  AddUserPresets({"U1"});  // slots 0 to 4: the working slot, Factory A to C, U1
  ASSERT_EQ(plug->NumPresets(), 5);
  // Indexed by slot. Entry 0 is never read, as no case ends on the working slot.
  const double slotGain[] = {0.0, 6.0, -6.0, 0.0, 1.0};
  const struct {
    const char* name;
    int shown;
    int x;
    int after;
  } cases[] = {
      {"fresh: left does nothing", -1, kLeftX, -1},  {"fresh: right selects the first", -1, kRightX, 1},
      {"first: left stops", 1, kLeftX, 1},           {"middle: left", 3, kLeftX, 2},
      {"middle: right", 2, kRightX, 3},              {"factory to user", 3, kRightX, 4},
      {"last: right stops", 4, kRightX, 4},          {"user back to factory", 4, kLeftX, 3},
  };
  for (const auto& c : cases) {
    // Set directly, so each case starts from its own slot and does not depend on the case before.
    menu->lastChosen = c.shown;
    // Name and gain match no listed preset, so a step that should not happen would show in both.
    plug->SetPresetName(0, "Working");
    plug->ParameterAt(kPGain)->value = 7.5;
    plug->ClearCalls();
    // Press and release are sent apart, since the held state can be checked only between them.
    platform::InjectButton(*window, platform::MouseButton::Left, true, c.x, kRowY);
    const bool moved = c.after != c.shown;
    const int arrow = c.x == kLeftX ? IPresetMenuBase::kPreviousButton : IPresetMenuBase::kNextButton;
    EXPECT_EQ(menu->pressed[arrow] != 0, moved) << c.name;  // the held frame, only for a step
    platform::InjectButton(*window, platform::MouseButton::Left, false, c.x, kRowY);
    EXPECT_FALSE(menu->pressed[arrow]) << c.name;
    EXPECT_EQ(menu->lastChosen, c.after) << c.name;
    // A step copies the target into working slot 0 and leaves that slot current; only lastChosen
    // follows the shown preset.
    EXPECT_EQ(plug->currentPreset, 0) << c.name;
    if (moved) {
      EXPECT_STREQ(plug->PresetName(0), plug->PresetName(c.after)) << c.name;
      EXPECT_DOUBLE_EQ(Gain(), slotGain[c.after]) << c.name;
      EXPECT_EQ(Reports(), 3u) << c.name;
    } else {
      EXPECT_STREQ(plug->PresetName(0), "Working") << c.name;
      EXPECT_DOUBLE_EQ(Gain(), 7.5) << c.name;
      EXPECT_EQ(Reports(), 0u) << c.name;
    }
  }
  // With the working slot alone there is nothing to step to.
  plug->ClearPresets();
  // ClearPresets leaves the working slot, so the count is 1 and not 0.
  ASSERT_EQ(plug->NumPresets(), 1);
  menu->lastChosen = -1;
  plug->ParameterAt(kPGain)->value = 7.5;
  for (const int x : {kLeftX, kRightX}) {
    Click(x, kRowY);
    EXPECT_EQ(menu->lastChosen, -1) << x;
    EXPECT_DOUBLE_EQ(Gain(), 7.5) << x;
  }
}

TEST_F(CompactPresetMenuTest, TheHeldArrowShowsItsSecondFrame) {
  PaintAll();
  // (22, 18) and (48, 18) are the centres of the two arrows. Both use the same image, so the
  // colour read here serves as the released reference for the right arrow too.
  const uint32_t released = DrawnAt(22, 18);
  // Nothing is chosen yet, so the right arrow has a preset to step to; without a step it would not
  // show its held frame.
  platform::InjectButton(*window, platform::MouseButton::Left, true, kRightX, kRowY);
  PaintAll();
  const uint32_t held = DrawnAt(48, 18);
  EXPECT_EQ(DrawnAt(22, 18), released) << "the left arrow stays released";
  EXPECT_NE(held, released);
  platform::InjectButton(*window, platform::MouseButton::Left, false, kRightX, kRowY);
  PaintAll();
  EXPECT_EQ(DrawnAt(48, 18), released);
}

TEST_F(CompactPresetMenuTest, ANameLongerThanTheLimitIsShortened) {
  // The second name has 22 characters and is cut to 16 plus three dots, 19 in all. The third shows
  // that a name is never read as a format string.
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"Auto Balanced Mixing", "Auto Balanced Mixing"},  // 20 characters: whole
               {"Auto Balanced Mixing 2", "Auto Balanced Mi..."},
               {"%s%n", "%s%n"}};
  for (const auto& c : cases) {
    plug->SetPresetName(0, c.name);
    // The shortened name is read after painting, so the control has to paint once for each new
    // name.
    PaintAll();
    EXPECT_STREQ(menu->shownName.Get(), c.shown);
  }
}

TEST_F(CompactPresetMenuTest, TheMenuHasNoRandomizeEntryAndTicksTheShownPreset) {
  AddUserPresets({"U1", "U2"});
  Choose("U2");
  // The menu opens and is recorded but gets no choice, so its entries can be checked without side
  // effects.
  Backend().AnswerMenuCancel();
  Click(kFieldX, kRowY);
  // The last menu recorded is the dismissed one; Choose opened another before it.
  const platform::PopupMenu& shown = Backend().MenusShown().back().menu;
  EXPECT_EQ(Labels(shown.items), (std::vector<std::string>{"Load Preset...", "Reset to Default", "", "Save Preset...",
                                                           "Save as Default", "", "Factory", "User"}));
  // The two separators count as entries, which puts Factory at 6 and User at 7.
  EXPECT_EQ(Labels(shown.items[6].submenu), (std::vector<std::string>{"Factory A", "Factory B", "Factory C"}));
  EXPECT_EQ(Labels(shown.items[7].submenu), (std::vector<std::string>{"U1", "U2 *"}));
  // U2 is slot 5: the working slot is 0, the factory presets are 1 to 3 and U1 is 4.
  EXPECT_EQ(menu->lastChosen, 5) << "a dismissed menu changes nothing";
}

TEST_F(CompactPresetMenuTest, EachEntryDoesItsPart) {
  AddUserPresets({"Stored"});  // slot 4, gain 1
  // A gain of 7.5 means the edit survived. Both file entries and the reset leave lastChosen at -1,
  // even when the dialog is cancelled; saving as default keeps it at 1.
  const struct {
    const char* name;
    const char* item;
    bool dialog;
    std::optional<std::string> file;  // the dialog's answer
    double gain;
    int lastChosen;
    const char* slotName;
    std::vector<int> codes;
  } cases[] = {
      {"load a preset file", "Load Preset...", true, "Stored.tps", 1.0, -1, "Stored", {}},
      {"load cancelled", "Load Preset...", true, std::nullopt, 7.5, -1, "Factory A", {}},
      {"save", "Save Preset...", true, "Mine.tps", 7.5, -1, "Factory A", {kListChanged}},
      {"save cancelled", "Save Preset...", true, std::nullopt, 7.5, -1, "Factory A", {}},
      {"reset to the default", "Reset to Default", false, std::nullopt, -3.0, -1, "My Default", {}},
      {"save as default", "Save as Default", false, std::nullopt, 7.5, 1, "Factory A", {kSaveDefault}},
      {"a factory preset", "Factory B", false, std::nullopt, -6.0, 2, "Factory B", {}},
      {"a user preset", "Stored", false, std::nullopt, 1.0, 4, "Stored", {}},
  };
  for (const auto& c : cases) {
    // Every case starts again from the edited Factory A, so their order does not matter.
    StartEdited();
    // An empty optional stands for a cancelled dialog; cases without a dialog queue no answer that
    // a later one could pick up.
    if (c.dialog) Backend().AnswerFileDialog(c.file ? std::optional(folder + *c.file) : std::nullopt);
    Choose(c.item);
    EXPECT_DOUBLE_EQ(Gain(), c.gain) << c.name;
    EXPECT_DOUBLE_EQ(plug->ParameterAt(kPScale)->value, 1.5) << c.name << ": only what presets store changes";
    EXPECT_EQ(menu->lastChosen, c.lastChosen) << c.name;
    EXPECT_STREQ(plug->PresetName(0), c.slotName) << c.name;
    EXPECT_EQ(plug->currentPreset, 0) << c.name;
    EXPECT_EQ(plug->codes, c.codes) << c.name;
    EXPECT_EQ(Reports(), c.gain == 7.5 ? 0u : 3u) << c.name << ": the host hears of every value after a change";
  }
  EXPECT_TRUE(fs::exists(folder + "Mine.tps"));
  // The file dialogs start in the preset folder, with the extensions given.
  const auto& dialogs = Backend().FileDialogsShown();
  // Four cases open a dialog, in table order: 0 and 1 load, 2 and 3 save.
  ASSERT_EQ(dialogs.size(), 4u);
  EXPECT_EQ(dialogs[0].filter, "*.tps;*.fxp");
  EXPECT_EQ(dialogs[0].folder, folder);
  EXPECT_EQ(dialogs[2].filter, "*.tps");
  EXPECT_TRUE(dialogs[2].save);
}

TEST_F(CompactPresetMenuTest, AFileThatDoesNotLoadChangesNothing) {
  AddUserPresets({"Stored"});
  std::string good;
  {
    std::ifstream in(folder + "Stored.tps", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Makes sure the file was really read; with an empty text the loop over cut lengths would test
  // nothing.
  ASSERT_GT(good.size(), 100u);
  // Changes the first occurrence only. The text must contain it: otherwise find returns npos and
  // replace throws.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The first value, 0.75, is the one that shows up as gain 12 when the whole program loads at the
  // end.
  const std::string values = BigEndianFloats({0.75f, 0.25f, 0.5f});
  const std::string program = Fxp("FxCk", FourCharCode("PbTs"), kNumPresetParams, values);
  std::vector<std::pair<std::string, std::string>> files = {  // extension, bytes
      {".tps", "<not a preset"},
      {".tps", std::string("\0\x01\xff<", 4)},
      {".tps", "<?xml version=\"1.0\" ?><Other/>"},
      {".tps", replaced("Quenfield", "Someone")},
      {".tps", replaced("PresetBar", "Another")},
      {".tps", replaced("<PluginVersion>1.3.1</PluginVersion>", "")},
      {".fxp", Fxp("FxCk", FourCharCode("Othr"), kNumPresetParams, values)},
      {".fxp", Fxp("FxCk", FourCharCode("PbTs"), kNumPresetParams + 1, values + BigEndianFloats({0.0f}))},
      {".fxp", "CcnK"},
  };
  // Cut at every length short of its last line's end.
  for (size_t n = 0; n + 1 < good.size(); ++n) files.emplace_back(".tps", good.substr(0, n));
  // Starts at length 0, so an empty file is among those refused.
  for (size_t n = 0; n < program.size(); ++n) files.emplace_back(".fxp", program.substr(0, n));

  StartEdited();
  const PresetRecord* working = plug->PresetAt(0);
  // Copied before the loop, so each refused file is compared with the state as it was after the
  // edit.
  const std::string chunk = BytesOf(working->chunk);
  for (const auto& [extension, bytes] : files) {
    std::ofstream(folder + "bad" + extension, std::ios::binary) << bytes;
    // Set again for every file, because choosing the load entry puts it at -1.
    menu->lastChosen = 1;
    Load("bad" + extension);
    // An assertion that stops at the first failure, since one fault could otherwise repeat for
    // hundreds of files; the message shows the length and the first 40 bytes.
    ASSERT_DOUBLE_EQ(Gain(), 7.5) << extension << " of " << bytes.size() << " bytes: " << bytes.substr(0, 40);
    ASSERT_DOUBLE_EQ(plug->ParameterAt(kPScale)->value, 1.5);
    ASSERT_STREQ(plug->PresetName(0), "Factory A");
    ASSERT_EQ(BytesOf(working->chunk), chunk) << "the working slot keeps its state";
    // The calls are not cleared inside the loop, so this covers all files tried so far.
    ASSERT_EQ(Reports(), 0u);
  }
  // What does load: the whole file, and one saved by any other version of the product.
  for (const std::string& bytes : {good, replaced("1.3.1", "9.9.9")}) {
    std::ofstream(folder + "ok.tps", std::ios::binary) << bytes;
    // Back to the edited gain, so that the 1.0 below can only come from this load.
    plug->ParameterAt(kPGain)->value = 7.5;
    Load("ok.tps");
    EXPECT_DOUBLE_EQ(Gain(), 1.0);
  }
  std::ofstream(folder + "ok.fxp", std::ios::binary) << program;
  Load("ok.fxp");
  EXPECT_DOUBLE_EQ(Gain(), 12.0);
}

}  // namespace
