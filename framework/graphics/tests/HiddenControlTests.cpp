// Controls that draw nothing: click areas, the hidden parameter control and the file selector.
#include <string>
#include <vector>

#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/menus/IFileSelectorControl_Hidden.h"
#include "framework/graphics/tests/ControlFixture.h"
#include "platform/os/Folders.h"

namespace {

// Clicks controls that paint nothing and reads the effects back from the recording plug and the
// test backend. Click areas and file selectors report a code through the plug's changes, while the
// hidden control only passes on parameter values. For the selector, a press runs the dialog and
// then reports, so FileSelectorTest reads the selector inside the report callback. Each dialog
// answer has to be queued before the click that opens the dialog.
class HiddenControlTest : public ControlFixture {};

TEST_F(HiddenControlTest, InvisibleClickReportsCodesFromZero) {
  auto* silent = Add(new IInvisibleClickControl(plug, IBounds(10, 10, 30, 30), -1));
  auto* once = Add(new IInvisibleClickControl(plug, IBounds(40, 10, 60, 30), 131));
  auto* twice = Add(new IInvisibleClickControl(plug, IBounds(70, 10, 90, 30), 132));
  twice->doubleClickAsPress = true;
  EXPECT_EQ(silent->paramIndex, -1);
  // The three x positions fall inside one control each, so every control gets one click and one
  // double click.
  for (int x : {15, 45, 75}) {
    Click(x, 15);
    DoubleClick(x, 15);
  }
  // 131 shows up once because its double click does not count as a press; 132 shows up twice
  // because doubleClickAsPress is set. Code -1 reports nothing.
  EXPECT_EQ(plug->changes, (std::vector<int>{131, 132, 132}));
  EXPECT_TRUE(once->Paint(editor));
  EXPECT_TRUE(plug->SentValues(-1).empty());
}

TEST_F(HiddenControlTest, HiddenControlCarriesValuesButNeverTheMouse) {
  // Without a control bound to it, entering a value changes nothing.
  editor->EnterParameterValue(kCtlMode, 2.0, false);
  EXPECT_EQ(plug->ParameterAt(kCtlMode)->value, 0.0);
  auto* hidden = Add(new IHiddenParameterControl(plug, kCtlMode));
  EXPECT_TRUE(hidden->hidden);
  EXPECT_EQ(hidden->drawBounds, IBounds(0, 0, 1, 1));
  EXPECT_EQ(hidden->defaultValue, 0.0);  // the parameter's default
  editor->EnterParameterValue(kCtlMode, 2.0, false);
  EXPECT_EQ(plug->ParameterAt(kCtlMode)->value, 2.0);
  // One entry, not two: the value entered before the control was bound was not sent.
  EXPECT_EQ(plug->SentValues(kCtlMode).size(), 1u);
  editor->ReceiveParameterValue(kCtlMode, 1.0, true);
  EXPECT_EQ(hidden->value, 1.0);
  // Clicks at its place reach the background, not the control.
  Click(0, 0);
  DoubleClick(0, 0);
  EXPECT_EQ(hidden->value, 1.0);
  // Still one entry, so neither the received value nor the two clicks were sent back to the host.
  EXPECT_EQ(plug->SentValues(kCtlMode).size(), 1u);
  EXPECT_TRUE(plug->CallsOf(HostCallKind::BeginEdit).empty());
}

class FileSelectorTest : public ControlFixture {
 protected:
  // The callback ignores the code it is given and reads this selector, so each entry in seen holds
  // the state and file as they are at the moment of the report. A second call would replace the
  // callback; tests that need another selector add it directly.
  IFileSelectorControl_Hidden* Selector(int action, int code = kFirstCode) {
    auto* selector = Add(new IFileSelectorControl_Hidden(plug, IBounds(10, 10, 50, 50), code, action, "/data/refs/",
                                                         "ref wav aiff"));
    plug->onChange = [this, selector](int) {
      HeapString file;
      selector->GetChosenFile(&file);
      seen.push_back(std::to_string(selector->GetState()) + " " + file.Get());
    };
    return selector;
  }
  std::vector<std::string> seen;
};

TEST_F(FileSelectorTest, OpenStartsInTheFolderAndReportsAfterTheChoice) {
  auto* selector = Selector(IFileSelectorControl_Hidden::kOpen);
  EXPECT_EQ(selector->GetState(), IFileSelectorControl_Hidden::kIdle);
  Backend().AnswerFileDialog("/data/refs/mix one.wav");
  Click(20, 20);
  ASSERT_EQ(Backend().FileDialogsShown().size(), 1u);
  const platform::FileDialogRequest& request = Backend().FileDialogsShown()[0];
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.fileName, "/data/refs/.");
  EXPECT_EQ(request.folder, platform::DesktopFolder());  // an empty folder falls back to the desktop
  // Each space-separated extension becomes a "*." pattern, joined with semicolons.
  EXPECT_EQ(request.filter, "*.ref;*.wav;*.aiff");
  HeapString folder;
  // The folder is the chosen path up to and including its last slash.
  selector->GetChosenFolder(&folder);
  EXPECT_STREQ(folder.Get(), "/data/refs/");
  // Cancelled: reported as well, with an empty file.
  Click(20, 20);
  EXPECT_EQ(seen, (std::vector<std::string>{"2 /data/refs/mix one.wav", "2 "}));
  EXPECT_EQ(selector->GetState(), IFileSelectorControl_Hidden::kDone);
}

TEST_F(FileSelectorTest, SaveSuggestsNewInTheFolder) {
  auto* selector = Selector(IFileSelectorControl_Hidden::kSave);
  // The percent signs check that a path is carried as plain text and not used as a format string;
  // it must come back unchanged below.
  Backend().AnswerFileDialog("/elsewhere/take %s %n.ref");
  Click(20, 20);
  ASSERT_EQ(Backend().FileDialogsShown().size(), 1u);
  const platform::FileDialogRequest& request = Backend().FileDialogsShown()[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.fileName, "/data/refs/new");
  EXPECT_EQ(request.folder, "/data/refs/");
  EXPECT_EQ(seen, (std::vector<std::string>{"2 /elsewhere/take %s %n.ref"}));
  HeapString folder;
  selector->GetChosenFolder(&folder);
  EXPECT_STREQ(folder.Get(), "/elsewhere/");
  // The product may start the next dialog where the last one ended.
  selector->SetInitialFolder(folder.Get());
  // No answer is queued now, but the request is still recorded, which is all the next check needs.
  Click(20, 20);
  EXPECT_EQ(Backend().FileDialogsShown()[1].fileName, "/elsewhere/new");
}

TEST_F(FileSelectorTest, OtherActionsOpenNoDialogButReport) {
  auto* selector = Selector(7);
  // Set beforehand to show that a press without a dialog leaves the earlier choice in place.
  selector->chosenFile.Set("kept");
  Click(20, 20);
  EXPECT_TRUE(Backend().FileDialogsShown().empty());
  EXPECT_EQ(seen, (std::vector<std::string>{"2 kept"}));
  // A negative code is not reported.
  auto* quiet = Add(new IFileSelectorControl_Hidden(plug, IBounds(60, 10, 90, 50), -1, 0, nullptr, nullptr));
  Click(70, 20);
  EXPECT_EQ(Backend().FileDialogsShown().size(), 1u);
  // A null folder adds nothing in front of the dot.
  EXPECT_EQ(Backend().FileDialogsShown()[0].fileName, ".");
  EXPECT_EQ(quiet->GetState(), IFileSelectorControl_Hidden::kDone);
  // The dialog ran and the state moved on, yet only the first selector's report is in seen.
  EXPECT_EQ(seen.size(), 1u);
}

// The selector is never added to an editor. Action 0 opens a dialog in the test above, but here
// the press leaves the state idle and reports nothing.
TEST(FileSelectorWithoutEditor, DoesNothing) {
  ControlPlug plug;
  IFileSelectorControl_Hidden selector(&plug, IBounds(0, 0, 10, 10), kFirstCode, 0, "/x/", "tps");
  selector.HandlePress(1, 1, IMouseKeys());
  EXPECT_EQ(selector.GetState(), IFileSelectorControl_Hidden::kIdle);
  EXPECT_TRUE(plug.changes.empty());
}

}  // namespace
