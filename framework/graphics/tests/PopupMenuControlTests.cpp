// Selector menus, the band selector's automatic marks and the analyser's options menu, driven
// through scripted menu choices and file dialogs.
#include <string>
#include <vector>

#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/menus/IMyPopupMenuFilterNr.h"
#include "framework/graphics/menus/IMyPopupMenuFilterTypes.h"
#include "framework/graphics/tests/ControlFixture.h"

namespace {

// Joins the check mark to the label as " *", so that one comparison of lists covers the texts,
// their order and which entry is checked.
std::vector<std::string> Labels(const platform::PopupMenu& menu) {
  std::vector<std::string> labels;
  for (const platform::PopupMenuItem& item : menu.items) labels.push_back(item.label + (item.checked ? " *" : ""));
  return labels;
}

class PopupMenuControlTest : public ControlFixture {
 protected:
  // Set the parameter before calling this: the selector takes its value once, by the sync here.
  IMyPopupMenu* Selector(int param, bool leftOnly = false) {
    auto* selector = Add(new IMyPopupMenu(plug, 20, 20, param, Image(kImgStrip4, 4), true, false, leftOnly));
    selector->SyncFromParameter();
    return selector;
  }
  // Valid only after a menu has been shown, as it takes the last element without checking for an
  // empty list.
  const platform::PopupMenu& LastMenu() { return Backend().MenusShown().back().menu; }
};

// An entry's value is its index divided by the number of entries less one, so "Low", index 1 of 4,
// is 1 / 3 and "High" is 1.
TEST_F(PopupMenuControlTest, SelectorChecksTheCurrentEntryAndSendsTheChoice) {
  plug->ParameterAt(kCtlMode)->value = 2;
  auto* selector = Selector(kCtlMode);
  EXPECT_EQ(selector->entryCount, 4);
  const struct {
    const char* choice;  // null dismisses the menu
    double value;
  } cases[] = {{"High", 1.0}, {"Off", 0.0}, {"Low", 1.0 / 3}, {nullptr, 1.0 / 3}};
  std::vector<std::string> expectedChecks = {"Off", "Low", "Mid *", "High"};
  std::vector<bool> held;
  // Both the editor's flag and the left key must be set while the change is being reported, so
  // they are joined into one recorded value.
  plug->onChange = [&](int) { held.push_back(editor->mouseDown && editor->lastKeys.L); };
  for (const auto& c : cases) {
    // The answer is queued ahead of the click, because the menu opens and is answered within it.
    if (c.choice)
      Backend().AnswerMenu(c.choice);
    else
      Backend().AnswerMenuCancel();
    Click(25, 25);
    // The menu was filled before the choice was made, so it still shows the mark of the previous
    // round.
    EXPECT_EQ(Labels(LastMenu()), expectedChecks);
    EXPECT_NEAR(selector->value, c.value, 1e-12);
    EXPECT_NEAR(plug->SentValues(kCtlMode).back(), c.value, 1e-12);
    // Moves the mark to the new choice for the next round. A dismissed menu only loses its mark
    // here, which does no harm while that case is the last row.
    for (auto& label : expectedChecks) {
      if (label.size() > 2 && label.compare(label.size() - 2, 2, " *") == 0) label.resize(label.size() - 2);
      if (c.choice && label == c.choice) label += " *";
    }
  }
  // Every press sends, a dismissed menu its unchanged value; each inside its own edit.
  EXPECT_EQ(plug->SentValues(kCtlMode).size(), 4u);
  EXPECT_EQ(held, std::vector<bool>(4, true));
  EXPECT_EQ(plug->CallsOf(HostCallKind::BeginEdit).size(), 4u);
  EXPECT_EQ(plug->CallsOf(HostCallKind::EndEdit).size(), 4u);
  EXPECT_FALSE(editor->mouseDown);
}

// The new index is the start less the notches, held within the list: 3 - 2 = 1 gives 1 / 3, 1 - 5
// stops at 0, and 3 + 1 stays at the last entry.
TEST_F(PopupMenuControlTest, WheelStepsOneEntryTowardsTheStartForPositiveNotches) {
  auto* selector = Selector(kCtlMode);
  const struct {
    int start, delta;
    double value;
  } cases[] = {{0, 1, 0.0}, {0, -1, 1.0 / 3}, {3, -1, 1.0}, {3, 2, 1.0 / 3}, {1, 5, 0.0}};
  for (const auto& c : cases) {
    // Only the parameter is set, not the selector. The step must start from the parameter's value:
    // in the third case the selector still holds 1 / 3 from the case before, yet the result is 1.
    plug->ParameterAt(kCtlMode)->value = c.start;
    selector->HandleWheel(25, 25, IMouseKeys(), c.delta);
    EXPECT_NEAR(selector->value, c.value, 1e-12) << c.start << " " << c.delta;
    EXPECT_NEAR(plug->ParameterAt(kCtlMode)->GetNormalized(), c.value, 1e-12);
  }
}

TEST_F(PopupMenuControlTest, LeftButtonOnlySelectorStillResendsOnARightPress) {
  Selector(kCtlMode, true);
  Backend().AnswerMenu("High");
  // The right press opens no menu and sends the value unchanged, 0. The queued answer is not used
  // up and serves the left click below.
  Click(25, 25, platform::MouseButton::Right);
  EXPECT_TRUE(Backend().MenusShown().empty());
  EXPECT_EQ(plug->SentValues(kCtlMode), (std::vector<double>{0.0}));
  Click(25, 25);
  EXPECT_EQ(Backend().MenusShown().size(), 1u);
  EXPECT_EQ(plug->SentValues(kCtlMode).back(), 1.0);
}

// A single entry would make index / (count - 1) a division of 0 by 0. A NaN never compares equal,
// so the checks against 0 would catch one.
TEST_F(PopupMenuControlTest, SelectorWithOneEntryNeverSendsANaN) {
  auto* selector = Selector(kCtlOne);
  Backend().AnswerMenu("Only");
  Click(25, 25);
  EXPECT_EQ(selector->value, 0.0);
  selector->HandleWheel(25, 25, IMouseKeys(), -1);
  EXPECT_EQ(selector->value, 0.0);
  for (double v : plug->SentValues(kCtlOne)) EXPECT_EQ(v, 0.0);
  // Without this the loop above would also pass if nothing had been sent.
  EXPECT_FALSE(plug->SentValues(kCtlOne).empty());
}

TEST_F(PopupMenuControlTest, BandSelectorMarksAutomaticEntriesOnEveryOpening) {
  IParamValue* bands = plug->ParameterAt(kCtlMode);
  bands->DefineEnum("Band", 0, 3);
  for (int i = 0; i < 3; ++i) bands->AddValueText(i, ("Band " + std::to_string(i + 1)).c_str());
  // The selector reads this array again at each opening, so it must outlive the selector's use,
  // and changes made here show up in the next menu.
  int32_t flags[3] = {1, 0, 1};
  auto* selector = Add(new IMyPopupMenuFilterNr(plug, 20, 20, kCtlMode, Image(kImgStrip4, 4), flags, 3));
  // The list stays empty until the first opening, since the marks are put into the labels only
  // then.
  EXPECT_EQ(selector->menu.ItemCount(), 0);
  // The answer has to match the label with its mark, as the menu shows it.
  Backend().AnswerMenu("Band 3 (A)");
  Click(25, 25);
  EXPECT_EQ(Labels(LastMenu()), (std::vector<std::string>{"Band 1 (A) *", "Band 2", "Band 3 (A)"}));
  EXPECT_EQ(selector->value, 1.0);
  flags[0] = 0;
  flags[1] = 1;
  Click(25, 25);
  EXPECT_EQ(Labels(LastMenu()), (std::vector<std::string>{"Band 1", "Band 2 (A)", "Band 3 (A) *"}));
  // A flag array shorter than the list: the entries past it carry no mark.
  selector->automaticFlagCount = 1;
  flags[0] = 1;
  Click(25, 25);
  EXPECT_EQ(Labels(LastMenu()), (std::vector<std::string>{"Band 1 (A)", "Band 2", "Band 3 *"}));
}

TEST_F(PopupMenuControlTest, FilterTypeMenuSeparatesTheDigitalTypes) {
  IParamValue* types = plug->ParameterAt(kCtlMode);
  types->DefineEnum("Type", 0, 16);
  // Nine labels start with A and seven with D, which puts the border between the groups at index
  // 9.
  for (int i = 0; i < 16; ++i) types->AddValueText(i, ((i < 9 ? "A" : "D") + std::to_string(i)).c_str());
  types->value = 10;
  auto* selector = Add(new IMyPopupMenuFilterTypes(plug, 20, 20, kCtlMode, Image(kImgStrip4, 4)));
  selector->SyncFromParameter();
  Backend().AnswerMenu("D9");
  Click(25, 25);
  const platform::PopupMenu& shown = LastMenu();
  // Sixteen types and one separator. From index 9 on, an entry stands one place further down than
  // its index, so "D10" is item 11.
  ASSERT_EQ(shown.items.size(), 17u);
  for (size_t i = 0; i < shown.items.size(); ++i) EXPECT_EQ(shown.items[i].separator, i == 9) << i;
  EXPECT_EQ(shown.items[8].label, "A8");
  EXPECT_TRUE(shown.items[11].checked);  // "D10", past the separator
  // "D9" is item 10 in the menu but type 9, so the separator must be taken off again before
  // dividing by 15.
  EXPECT_DOUBLE_EQ(selector->value, 9.0 / 15);
  EXPECT_DOUBLE_EQ(plug->SentValues(kCtlMode).back(), 9.0 / 15);
  // Dismissed, the menu still sends the value it had.
  const size_t sent = plug->SentValues(kCtlMode).size();
  Backend().AnswerMenuCancel();
  Click(25, 25);
  ASSERT_EQ(plug->SentValues(kCtlMode).size(), sent + 1);
  EXPECT_DOUBLE_EQ(plug->SentValues(kCtlMode).back(), 9.0 / 15);
  // The last entry is item 16; without the correction it would give 16 / 15, past the end of the
  // range.
  Backend().AnswerMenu("D15");
  Click(25, 25);
  EXPECT_DOUBLE_EQ(selector->value, 1.0);

  // Nine entries or fewer: no separator.
  types->DefineEnum("Type", 0, 4);
  for (int i = 0; i < 4; ++i) types->AddValueText(i, ("A" + std::to_string(i)).c_str());
  Backend().AnswerMenu("A3");
  Click(25, 25);
  ASSERT_EQ(LastMenu().items.size(), 4u);
  for (const platform::PopupMenuItem& item : LastMenu().items) EXPECT_FALSE(item.separator);
  EXPECT_DOUBLE_EQ(selector->value, 1.0);
}

TEST_F(PopupMenuControlTest, UndrawnFilterTypeMenuStillOpens) {
  const ISkinImage strip = Image(kImgStrip4, 4);
  // Painted before the selector exists, to learn what the spot looks like without it.
  PaintAll();
  const uint32_t background = DrawnAt(25, 25);
  auto* selector = Add(new IMyPopupMenuFilterTypes(plug, 20, 20, kCtlMode, strip, false));
  // An undrawn control with a value away from 0 would show a later frame if its flag were ignored.
  selector->value = 1.0;
  PaintAll();
  EXPECT_EQ(DrawnAt(25, 25), background);
  const size_t menus = Backend().MenusShown().size();
  Backend().AnswerMenu("Low");
  Click(25, 25);
  EXPECT_EQ(Backend().MenusShown().size(), menus + 1);
  EXPECT_DOUBLE_EQ(selector->value, 1.0 / 3);
}

TEST_F(PopupMenuControlTest, MenuImageFrames) {
  const ISkinImage strip = Image(kImgStrip4, 4);
  auto* byValue = Add(new IMyPopupMenu(plug, 20, 20, kCtlMode, strip));
  auto* look = Add(new IMyPopupMenu(plug, 40, 20, kCtlMode, strip, true, true));
  auto* hidden = Add(new IMyPopupMenu(plug, 60, 20, kCtlMode, strip, false));
  auto* options = Add(new IAnalyzerMenu(plug, 80, 20, strip));
  // The frames lie below one another, 10 rows each, and are counted from 1; the first pixel of a
  // frame identifies it.
  auto frame = [&](int n) { return strip.bitmap->Pixel(0, (n - 1) * 10); };
  // Of four frames, 2 / 3 selects the third. The second selector ignores its value and shows frame
  // 1 when closed and frame 2 when open, as the options menu does.
  byValue->value = look->value = hidden->value = 2.0 / 3;
  PaintAll();
  const uint32_t background = DrawnAt(65, 25);
  EXPECT_EQ(DrawnAt(20, 20), frame(3));
  EXPECT_EQ(DrawnAt(40, 20), frame(1));
  EXPECT_EQ(DrawnAt(80, 20), frame(1));
  look->menuOpen = 1;
  options->menuOpen = 1;
  PaintAll();
  EXPECT_EQ(DrawnAt(40, 20), frame(2));
  EXPECT_EQ(DrawnAt(80, 20), frame(2));
  // If the background looked like frame 3, the next check could not tell a hidden selector from a
  // drawn one.
  EXPECT_NE(background, frame(3));
  EXPECT_EQ(DrawnAt(65, 25), background);
}

class AnalyzerMenuTest : public ControlFixture {
 protected:
  // Builds a menu with an entry of each sort used below. The base set-up runs first, before the
  // fixture's members are used.
  void SetUp() override {
    ControlFixture::SetUp();
    menu = Add(new IAnalyzerMenu(plug, 20, 20, Image(kImgStrip2, 2)));
    // The cheat-sheet-like submenu sets Mode; the toggle is Switch.
    ASSERT_TRUE(menu->AddMenuItem("Sheet", kCtlMode, IAnalyzerMenu::kFirstSubmenu));
    // An entry without a name becomes a separator; its code of -1 belongs to no parameter.
    ASSERT_TRUE(menu->AddMenuItem(nullptr, -1, IAnalyzerMenu::kToggle));
    ASSERT_TRUE(menu->AddMenuItem("Show Slope", kCtlSwitch, IAnalyzerMenu::kToggle));
    ASSERT_TRUE(menu->AddMenuItem("Load Reference...", kFirstCode, IAnalyzerMenu::kCommand, AnalyzerMenuItem::kOpenDialog));
    menu->SetLoadReferenceFolder("/refs/");
    ASSERT_TRUE(menu->AddMenuItem("Save Reference...", kFirstCode + 1, IAnalyzerMenu::kCommand, AnalyzerMenuItem::kSaveDialog));
    menu->SetSaveReferenceFolder("/refs/");
    ASSERT_TRUE(menu->AddMenuItem("Clear", kFirstCode + 2, IAnalyzerMenu::kCommand, AnalyzerMenuItem::kNoDialog));
    // Slot 7 is none of the three dialog choices used above. The entry is accepted, but choosing
    // it later reports nothing.
    ASSERT_TRUE(menu->AddMenuItem("Odd", kFirstCode + 3, IAnalyzerMenu::kCommand, 7));
    // The name offered when the save dialog opens; a cancelled dialog must not leave it behind as
    // a chosen path.
    menu->saveFileName.Set("/refs/new");
  }
  const platform::PopupMenu& LastMenu() { return Backend().MenusShown().back().menu; }
  IAnalyzerMenu* menu = nullptr;
};

TEST_F(AnalyzerMenuTest, EntriesStayInStepWithTheItems) {
  // The entry at an index describes the menu item at the same index, and separators have entries
  // too. A missing one would shift the later items onto the wrong codes.
  ASSERT_EQ(menu->entries.Count(), menu->mainMenu.ItemCount());
  const struct {
    int code, kind, command, slot;
  } expected[] = {{kCtlMode, 1, 0, -1}, {-1, 0, 0, -1}, {kCtlSwitch, 0, 0, -1}, {kFirstCode, 0, 1, 0},
                  {kFirstCode + 1, 0, 1, 1}, {kFirstCode + 2, 0, 1, 2}, {kFirstCode + 3, 0, 1, 7}};
  for (int i = 0; i < 7; ++i) {
    const AnalyzerMenuItem* e = menu->entries.At<AnalyzerMenuItem>(i);
    EXPECT_EQ(e->code, expected[i].code) << i;
    EXPECT_EQ(e->kind, expected[i].kind) << i;
    EXPECT_EQ(e->isCommand, expected[i].command) << i;
    EXPECT_EQ(e->dialogSlot, expected[i].slot) << i;
  }
  EXPECT_TRUE(menu->mainMenu.ItemAt(1)->IsSeparator());
  EXPECT_EQ(menu->submenus[0].ItemCount(), 4);
  EXPECT_EQ(menu->submenuParams[0], kCtlMode);
  EXPECT_STREQ(menu->loadExtensions.Get(), "ref wav aiff");
  EXPECT_STREQ(menu->saveExtensions.Get(), "ref");

  // A slot binds once; unknown kinds and negative command codes add nothing.
  EXPECT_TRUE(menu->AddMenuItem("Speed", kCtlOne, IAnalyzerMenu::kThirdSubmenu));
  // Counted after the last accepted entry. Each refused call below has to leave both lists at this
  // length, or they would no longer match by index.
  const int items = menu->mainMenu.ItemCount();
  EXPECT_FALSE(menu->AddMenuItem("Again", kCtlMode, IAnalyzerMenu::kThirdSubmenu));
  EXPECT_FALSE(menu->AddMenuItem("Sheet 2", kCtlMode, IAnalyzerMenu::kFirstSubmenu));
  EXPECT_FALSE(menu->AddMenuItem("Bad", kCtlMode, 6));
  EXPECT_FALSE(menu->AddMenuItem("Bad", -3, IAnalyzerMenu::kCommand, AnalyzerMenuItem::kNoDialog));
  EXPECT_EQ(menu->mainMenu.ItemCount(), items);
  EXPECT_EQ(menu->entries.Count(), items);
  EXPECT_EQ(menu->submenuParams[2], kCtlOne);
  EXPECT_EQ(menu->submenus[2].ItemCount(), 1);
}

TEST_F(AnalyzerMenuTest, SettingsReachTheHostAsEditsWithoutABoundControl) {
  plug->ParameterAt(kCtlSwitch)->value = 1;
  plug->ParameterAt(kCtlMode)->value = 2;
  // No control in the editor is bound to these parameters, so the menu itself must open and close
  // the edit around the change.
  Backend().AnswerMenu("Show Slope");
  Click(25, 25);
  const platform::PopupMenu& shown = LastMenu();
  ASSERT_EQ(shown.items.size(), 7u);
  EXPECT_TRUE(shown.items[2].checked);
  // The submenu's items are wrapped in a menu of their own, because Labels lists one level only.
  EXPECT_EQ(Labels(platform::PopupMenu{shown.items[0].submenu}), (std::vector<std::string>{"Off", "Low", "Mid *", "High"}));
  EXPECT_EQ(plug->ParameterAt(kCtlSwitch)->value, 0.0);  // checked, so chosen it turns off
  Backend().AnswerMenu("Show Slope");
  Click(25, 25);
  EXPECT_FALSE(LastMenu().items[2].checked);
  EXPECT_EQ(plug->ParameterAt(kCtlSwitch)->value, 1.0);
  Backend().AnswerMenu("High");
  Click(25, 25);
  EXPECT_EQ(plug->ParameterAt(kCtlMode)->value, 3.0);
  // The host heard each choice inside a begin and an end of edit, and the plug-in saw it.
  EXPECT_EQ(plug->SentValues(kCtlSwitch), (std::vector<double>{0.0, 1.0}));
  // "High" is plain value 3 of 0..3, which the host receives normalised as 1.
  EXPECT_EQ(plug->SentValues(kCtlMode), (std::vector<double>{1.0}));
  int begins = 0, ends = 0;
  for (const HostCall& call : plug->Calls()) {
    // A comparison adds 1 or 0, so each line counts the calls of one kind for this parameter
    // alone.
    begins += call.kind == HostCallKind::BeginEdit && call.index == kCtlMode;
    ends += call.kind == HostCallKind::EndEdit && call.index == kCtlMode;
  }
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  // Settings are reported under their parameter numbers; the list of codes stays empty because no
  // command was chosen.
  EXPECT_EQ(plug->changes, (std::vector<int>{kCtlSwitch, kCtlSwitch, kCtlMode}));
  EXPECT_TRUE(plug->Codes().empty());
}

TEST_F(AnalyzerMenuTest, CommandsReportAfterTheirDialogsAndACancelLeavesNoPath) {
  std::vector<std::string> seen;
  std::vector<bool> held;
  // The paths are read during the notification, where a plug-in would use them, so this also
  // checks that the dialog finished first.
  plug->onChange = [&](int code) {
    HeapString load, save;
    menu->GetLoadFileName(&load);
    menu->GetSaveFileName(&save);
    seen.push_back(std::to_string(code) + " [" + load.Get() + "] [" + save.Get() + "]");
    held.push_back(editor->mouseDown);
  };
  // No answer is queued for the file dialog, which makes it a cancelled one. The command is
  // reported all the same, with an empty path.
  Backend().AnswerMenu("Save Reference...");
  Click(25, 25);  // the dialog is cancelled: the earlier name is not kept
  Backend().AnswerMenu("Load Reference...");
  // The name holds a "%d" to show that it passes through as plain text and is not taken for a
  // format.
  Backend().AnswerFileDialog("/refs/a %d.ref");
  Click(25, 25);
  // This entry opens no dialog and so leaves the loaded path in place.
  Backend().AnswerMenu("Clear");
  Click(25, 25);
  Backend().AnswerMenu("Load Reference...");
  Click(25, 25);  // cancelled after a choice: no path to read again
  // Neither this entry nor the dismissed menu after it adds a report, which is why four are
  // expected from six clicks.
  Backend().AnswerMenu("Odd");
  Click(25, 25);
  Backend().AnswerMenuCancel();
  Click(25, 25);
  EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(kFirstCode + 1) + " [] []",
                                            std::to_string(kFirstCode) + " [/refs/a %d.ref] []",
                                            std::to_string(kFirstCode + 2) + " [/refs/a %d.ref] []",
                                            std::to_string(kFirstCode) + " [] []"}));
  // Each command was carried out as held, and the flag is down again once it was.
  EXPECT_EQ(held, (std::vector<bool>{true, true, true, true}));
  EXPECT_FALSE(editor->mouseDown);
  // One save dialog and two load dialogs. The test stops here on another count, since the lines
  // below index the list.
  ASSERT_EQ(Backend().FileDialogsShown().size(), 3u);
  EXPECT_TRUE(Backend().FileDialogsShown()[0].save);
  EXPECT_EQ(Backend().FileDialogsShown()[0].fileName, "/refs/new");
  EXPECT_EQ(Backend().FileDialogsShown()[0].folder, "/refs/");
  EXPECT_FALSE(Backend().FileDialogsShown()[1].save);
  EXPECT_EQ(Backend().FileDialogsShown()[1].folder, "/refs/");
  // The extensions, kept as a list separated by spaces, are turned into patterns joined by
  // semicolons.
  EXPECT_EQ(Backend().FileDialogsShown()[1].filter, "*.ref;*.wav;*.aiff");
  EXPECT_EQ(Backend().FileDialogsShown()[0].filter, "*.ref");
  // The folder must come through a chosen and a cancelled dialog unchanged.
  HeapString folder(menu->loadFolder.Get());
  EXPECT_STREQ(folder.Get(), "/refs/");
}

}  // namespace
