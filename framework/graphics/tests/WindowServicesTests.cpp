// What the editor window offers the controls besides input: menus, dialogs, message boxes,
// web addresses, tooltips, the cursor, and the window's own place and size.
#include <string>

#include "framework/graphics/menus/IMenuList.h"
#include "framework/graphics/tests/EditorFixture.h"

namespace {

// Adds nothing to EditorFixture; the name keeps these tests apart from the resize suites below,
// which override the format.
class WindowServicesTest : public EditorFixture {};

TEST_F(WindowServicesTest, PopupMenuNumbersItemsAndReportsTheListChosenIn) {
  IMenuList menu, submenu;
  menu.SetNumberingMode(IMenuList::kNumbered2);
  menu.AddItem("one");
  menu.AddSeparator();
  menu.AddItem("three", -1, IMenuItem::kChecked);
  menu.AddSubmenuItem("more", &submenu);
  submenu.AddItem("deep");
  submenu.AddItem("deeper");
  // The answer is queued before the call, because ShowPopupMenu returns with the choice already
  // made. The backend finds the entry by its label, even inside a submenu.
  Backend().AnswerMenu("deeper");
  IMenuList* chosen = editor->ShowPopupMenu(&menu, IBounds(20, 30, 60, 40));
  // The list returned is the one that holds the chosen entry, not the one passed in, so a caller
  // has to compare it before reading an index. The parent's own index stays -1.
  ASSERT_EQ(chosen, &submenu);
  EXPECT_EQ(submenu.GetChosenIndex(), 1);
  EXPECT_EQ(menu.GetChosenIndex(), -1);
  const platform::PopupMenu& shown = Backend().MenusShown().at(0).menu;
  // The separator takes a place of its own: "one" is items[0], the separator items[1], so "three"
  // is items[2] and is numbered 03, not 02.
  EXPECT_EQ(shown.items[2].label, "03: three");
  EXPECT_TRUE(shown.items[2].checked);
  EXPECT_EQ(shown.items[3].submenu.at(1).label, "deeper");
  // The fixture's host lies at (100, 50) on the screen. The menu opens at the left edge (20) and
  // the bottom edge (40) of the bounds given, so below the control.
  EXPECT_EQ(Backend().MenusShown()[0].screenX, 100 + 20);
  EXPECT_EQ(Backend().MenusShown()[0].screenY, 50 + 40);
  EXPECT_EQ(editor->ShowPopupMenu(&menu, IBounds()), nullptr);  // no answer: dismissed
}

TEST_F(WindowServicesTest, OpenUrlAsksGoesOnlineOrExplains) {
  const struct {
    const char* question;
    int answer;
    bool online;
    bool result;
    size_t opened;
    size_t boxes;
  } cases[] = {
      {nullptr, 0, true, true, 1, 0},
      {"Open the manual?", platform::kAnswerYes, true, true, 1, 1},
      {"Open the manual?", platform::kAnswerNo, true, false, 0, 1},
      {nullptr, 0, false, false, 0, 1},  // offline: the offline text
  };
  for (const auto& c : cases) {
    // The expected counts are for one case alone, so the backend is reset to drop what the case
    // before recorded.
    platform::SetWindowBackend(nullptr);
    Backend().SetOnline(c.online);
    // Queued only for the rows that ask a question. The offline row shows its message box with no
    // answer waiting.
    if (c.question) Backend().AnswerMessageBox(c.answer);
    EXPECT_EQ(editor->OpenUrl("https://example.org/manual", "Help", c.question, "You are offline."), c.result);
    EXPECT_EQ(Backend().AddressesOpened().size(), c.opened);
    EXPECT_EQ(Backend().MessageBoxesShown().size(), c.boxes);
  }
  platform::SetWindowBackend(nullptr);
  EXPECT_FALSE(editor->OpenUrl("https://example.org/a b"));  // never handed on as it stands
}

TEST_F(WindowServicesTest, FileDialogFilterFolderAndResult) {
  // fileName works both ways: it brings in the name to offer and takes back the path chosen.
  HeapString fileName("preset"), folder;
  Backend().AnswerFileDialog("/home/user/presets/warm.tps");
  // Mode 1 saves. The extensions are parted by spaces; each becomes a pattern of the filter, and
  // the first is also the default extension.
  editor->ShowFileDialog(&fileName, 1, &folder, "tps fxp");
  const platform::FileDialogRequest& request = Backend().FileDialogsShown().at(0);
  EXPECT_TRUE(request.save && request.overwritePrompt && request.pathMustExist);
  EXPECT_EQ(request.filter, "*.tps;*.fxp");
  EXPECT_EQ(request.defaultExtension, "tps");
  EXPECT_EQ(request.fileName, "preset");
  EXPECT_STREQ(fileName.Get(), "/home/user/presets/warm.tps");
  // The folder of the chosen file is written back with its separator, and the next dialog below
  // starts from it.
  EXPECT_STREQ(folder.Get(), "/home/user/presets/");

  // Mode 0 opens a file. With no answer queued the dialog counts as cancelled, which empties the
  // file name but leaves the folder.
  editor->ShowFileDialog(&fileName, 0, &folder, nullptr);  // cancelled
  EXPECT_TRUE(Backend().FileDialogsShown().at(1).fileMustExist);
  EXPECT_EQ(Backend().FileDialogsShown().at(1).folder, "/home/user/presets/");
  EXPECT_STREQ(fileName.Get(), "");

  // Without a window no dialog is shown, so the count stays at 2. The name is emptied all the
  // same, so a caller sees the result of a cancel and not the old "x".
  editor->CloseWindow();
  fileName.Set("x");
  editor->ShowFileDialog(&fileName, 0, &folder, nullptr);
  EXPECT_STREQ(fileName.Get(), "");
  EXPECT_EQ(Backend().FileDialogsShown().size(), 2u);
}

// The folder mode asks for a folder from the one given, filters nothing, and hands the chosen
// folder back as both the path and the folder, ending in a separator; a cancel keeps the folder.
TEST_F(WindowServicesTest, FolderDialogGivesTheFolder) {
  const struct { const char* answer; const char* path; const char* folder; } cases[] = {
      {"/home/user/exports", "/home/user/exports/", "/home/user/exports/"},
      {"/home/user/logs/", "/home/user/logs/", "/home/user/logs/"},
      {nullptr, "", "/home/user/logs/"},
  };
  // Both strings carry over from row to row: the cancelled third row expects the folder that the
  // second row left.
  HeapString path("old.csv"), folder("/home/user/");
  for (const auto& c : cases) {
    if (c.answer) Backend().AnswerFileDialog(c.answer);
    // Copied before the call, since the dialog overwrites folder with the choice.
    const std::string startedIn = folder.Get();
    editor->ShowFileDialog(&path, 2, &folder, "csv log");
    const platform::FileDialogRequest& request = Backend().FileDialogsShown().back();
    EXPECT_TRUE(request.chooseFolder && !request.save && request.filter.empty());
    EXPECT_EQ(request.folder, startedIn);
    EXPECT_STREQ(path.Get(), c.path);
    EXPECT_STREQ(folder.Get(), c.folder);
  }
}

TEST_F(WindowServicesTest, ColourChooserKeepsAlphaAndCustomColours) {
  IArgbColour colour(128, 1, 2, 3);
  Backend().AnswerColourDialog(0x102030u);
  EXPECT_TRUE(editor->ShowColourChooser(&colour, "Band colour"));
  // The dialog's colour has no alpha: 0x102030 gives red 0x10, green 0x20 and blue 0x30, while the
  // alpha of 128 stays.
  EXPECT_EQ(colour, IArgbColour(128, 0x10, 0x20, 0x30));
  const platform::ColourDialogRequest& request = Backend().ColourDialogsShown().at(0);
  // The request holds the colour from before the choice: 1, 2, 3 packed as 0x010203.
  EXPECT_EQ(request.rgb, 0x010203u);
  EXPECT_EQ(request.title, "Band colour");
  EXPECT_NE(request.customColours, nullptr);
  EXPECT_FALSE(editor->ShowColourChooser(&colour, nullptr));  // cancelled
  EXPECT_EQ(colour, IArgbColour(128, 0x10, 0x20, 0x30));
}

TEST_F(WindowServicesTest, TooltipShowsWhenThePointerRests) {
  editor->hoverHandling = true;
  pad->SetTooltipText("A pad that takes keys");
  Move(170, 20);
  // Goes 10 ms past the hover time, so that an empty tooltip is due to the switch and not to the
  // clock.
  platform::AdvanceClock(platform::kHoverTimeMs + 10);
  EXPECT_EQ(Backend().TooltipText(), "");  // tooltips off
  editor->tooltips = true;                 // switched on while the window is open
  // Moves away and back, so that the hover begins again with tooltips on.
  Move(5, 80);
  Move(170, 20);
  platform::AdvanceClock(platform::kHoverTimeMs + 10);
  EXPECT_EQ(Backend().TooltipText(), "A pad that takes keys");
  Down(170, 20);  // a press hides it
  EXPECT_EQ(Backend().TooltipText(), "");
  Up(170, 20);
}

TEST_F(WindowServicesTest, CursorHidesAndComesBackWhereItWas) {
  Move(30, 40);
  editor->HideCursor();
  EXPECT_FALSE(Backend().CursorVisible());
  // Moves the hidden cursor away, so that the check below proves ShowCursor puts it back at the
  // pad's screen position, (100 + 30, 50 + 40).
  platform::SetCursorPos(0, 0);
  editor->ShowCursor();
  EXPECT_TRUE(Backend().CursorVisible());
  EXPECT_EQ(platform::GetCursorPos().x, 100 + 30);
  EXPECT_EQ(platform::GetCursorPos().y, 50 + 40);
}

TEST_F(WindowServicesTest, ReopeningKeepsPlaceAndSize) {
  window->Move(15, 25);
  window->SetSize(150, 90);
  window = editor->OpenWindow(host);  // still open: made anew where it was
  // The rectangle holds edges, not a size: 15 + 150 = 165 and 25 + 90 = 115.
  EXPECT_EQ(window->RectInParent(), (platform::Rect{15, 25, 165, 115}));
  editor->CloseWindow();
  EXPECT_FALSE(editor->IsWindowOpen());
  window = editor->OpenWindow(host);
  // Once closed, the window's place and size are forgotten: it opens at the host's origin in the
  // fixture's size.
  EXPECT_EQ(window->RectInParent(), (platform::Rect{0, 0, kWidth, kHeight}));
  EXPECT_STREQ(editor->GetBackendName(), "Windows GDI");
  EXPECT_EQ(window->ClassName(), "IFxWndClass");
}

// Resizing: the host sizes an AAX view itself; the others follow the new size.
class ResizeTest : public EditorFixture, public ::testing::WithParamInterface<int32_t> {
 protected:
  int32_t FormatId() const override { return GetParam(); }
};

TEST_P(ResizeTest, WindowFollowsTheNewSizeExceptInAax) {
  EXPECT_TRUE(editor->Resize(kWidth + 40, kHeight + 20, 1));
  const bool hostSizes = GetParam() == kFormatAAX;
  EXPECT_EQ(window->RectInParent().Width(), hostSizes ? kWidth : kWidth + 40);
  EXPECT_EQ(window->RectInParent().Height(), hostSizes ? kHeight : kHeight + 20);
  EXPECT_EQ(editor->ControlCount(), 6);  // kept
  EXPECT_EQ(plug->CallsOf(HostCallKind::ResizeEditor).size(), 1u);
  // The drawing bitmap takes the new width in all four formats, even in AAX, where the window
  // itself keeps its old size until the host changes it.
  EXPECT_EQ(editor->DrawBitmap()->Width(), kWidth + 40);
}

INSTANTIATE_TEST_SUITE_P(Formats, ResizeTest, ::testing::Values(kFormatVST2, kFormatVST3, kFormatAAX, kFormatApp));

// A VST2 host that does not size the window: the editor sizes the host's frames around it.
class Vst2WindowTest : public EditorFixture {
 protected:
  int32_t FormatId() const override { return kFormatVST2; }
};

TEST_F(Vst2WindowTest, UnansweredResizeSizesTheFramesAroundTheEditor) {
  editor->CloseWindow();
  // The fixture's single host gives way to a nest of three windows, Inner within Frame within
  // MDIClient.
  platform::DestroyWindow(host);
  platform::Window* mdi = platform::CreateWindow({nullptr, false, "MDIClient", {0, 0, 800, 600}, nullptr, nullptr});
  // Frame is 216 by 122 and Inner 208 by 114, so Frame is 8 larger each way.
  platform::Window* frame = platform::CreateWindow({mdi, true, "Frame", {10, 10, 226, 132}, nullptr, nullptr});
  host = platform::CreateWindow({frame, true, "Inner", {4, 4, 212, 118}, nullptr, nullptr});
  window = editor->OpenWindow(host);
  window->Move(4, 6);
  // Leaves the resize request unanswered, which is what makes the editor size the frames itself.
  plug->hostAcceptsResize = false;
  EXPECT_TRUE(editor->Resize(kWidth + 30, kHeight + 10, 1));
  EXPECT_EQ(window->RectInParent().Width(), kWidth + 30);
  EXPECT_EQ(host->RectInParent().Width(), kWidth + 30 + 8);  // its border around the editor kept
  EXPECT_EQ(host->RectInParent().Height(), kHeight + 10 + 14);
  // Both margins add up: 8 for Inner around the editor and another 8 for Frame around Inner.
  EXPECT_EQ(frame->RectInParent().Width(), kWidth + 30 + 8 + 8);
  EXPECT_EQ(mdi->RectInParent().Width(), 800);  // the MDI client stays
  editor->CloseWindow();
  platform::DestroyWindow(mdi);
  // The old host went with the nest, so the fixture gets a live window again, placed as (100, 50).
  host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 400, 250}, nullptr, nullptr});
}

}  // namespace
