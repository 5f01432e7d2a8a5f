#include <gtest/gtest.h>

#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/Tooltip.h"
#include "platform/graphics/UrlOpener.h"
#include "platform/graphics/WindowSystem.h"

namespace {

using namespace platform;

class ScriptFixture : public ::testing::Test {
protected:
  // The backend is reset before Headless() is asked for, so the pointer belongs to the one in
  // force.
  void SetUp() override {
    SetWindowBackend(nullptr);
    headless = Headless();
    owner = CreateWindow({nullptr, false, "Owner", {0, 0, 10, 10}, nullptr, nullptr});
  }
  void TearDown() override {
    DestroyWindow(owner);
    SetWindowBackend(nullptr);
  }
  HeadlessBackend* headless = nullptr;
  Window* owner = nullptr;
};

// The default id of -1 suits entries that are no choice themselves, as 0 is a valid id.
PopupMenuItem Item(const char* label, int id = -1) {
  PopupMenuItem item;
  item.label = label;
  item.id = id;
  return item;
}

// Holds one entry of each sort: a plain one with id 0, a separator, a greyed one and a submenu at
// index 3.
PopupMenu SampleMenu() {
  PopupMenu menu;
  menu.items.push_back(Item("01: Low", 0));
  PopupMenuItem sep;
  sep.separator = true;
  menu.items.push_back(sep);
  PopupMenuItem greyed = Item("03: Off", 2);
  greyed.greyed = true;
  menu.items.push_back(greyed);
  PopupMenuItem sub = Item("More");
  sub.isSubmenu = true;
  sub.submenu.push_back(Item("Deep", 7));
  menu.items.push_back(sub);
  return menu;
}

TEST_F(ScriptFixture, MenusAnswerByLabelAndCancelByDefault) {
  const PopupMenu menu = SampleMenu();
  // Labels are looked for in submenus as well. An answer naming a greyed entry is still used up,
  // so the third call gets the third answer.
  headless->AnswerMenu("Deep");
  headless->AnswerMenu("03: Off");  // greyed: no choice
  headless->AnswerMenu("01: Low");
  EXPECT_EQ(TrackPopupMenu(*owner, menu, 5, 6), std::optional<int>(7));
  EXPECT_EQ(TrackPopupMenu(*owner, menu, 5, 6), std::nullopt);
  EXPECT_EQ(TrackPopupMenu(*owner, menu, 5, 6), std::optional<int>(0));  // id 0 is a choice
  EXPECT_EQ(TrackPopupMenu(*owner, menu, 5, 6), std::nullopt);          // script used up
  // Cancelled menus are recorded like answered ones.
  ASSERT_EQ(headless->MenusShown().size(), 4u);
  EXPECT_EQ(headless->MenusShown()[0].menu.items[3].submenu[0].label, "Deep");
  EXPECT_EQ(headless->MenusShown()[0].screenY, 6);
}

TEST_F(ScriptFixture, DialogsAndBoxesFollowTheScript) {
  FileDialogRequest request;
  request.save = true;
  request.filter = "*.tps;*.fxp";
  headless->AnswerFileDialog("/home/u/a.tps");
  EXPECT_EQ(ShowFileDialog(*owner, request), std::optional<std::string>("/home/u/a.tps"));
  EXPECT_EQ(ShowFileDialog(*owner, request), std::nullopt);
  EXPECT_EQ(headless->FileDialogsShown().at(1).filter, "*.tps;*.fxp");

  std::array<uint32_t, 16> custom{};
  headless->AnswerColourDialog(0x123456u);
  EXPECT_EQ(ShowColourDialog(*owner, {0xffffff, &custom, "Pick"}), std::optional<uint32_t>(0x123456u));
  EXPECT_EQ(ShowColourDialog(*owner, {0xffffff, &custom, "Pick"}), std::nullopt);
  EXPECT_EQ(headless->ColourDialogsShown().at(0).title, "Pick");

  headless->AnswerMessageBox(kAnswerYes);
  EXPECT_EQ(ShowMessageBox(owner, "Open?", "Help", kMessageBoxYesNo), kAnswerYes);
  // With no answer left even a Yes/No box returns Cancel, a button it does not offer.
  EXPECT_EQ(ShowMessageBox(owner, "Open?", "Help", kMessageBoxYesNo), kAnswerCancel);
  EXPECT_EQ(headless->MessageBoxesShown().at(1).caption, "Help");
}

TEST_F(ScriptFixture, ClipboardTooltipsCursorAndAddresses) {
  std::string text = "stale";
  EXPECT_FALSE(GetClipboardText(text));
  // A failed read empties the string instead of leaving its old content.
  EXPECT_EQ(text, "");
  SetClipboardText("-3.5 dB");
  EXPECT_TRUE(GetClipboardText(text));
  EXPECT_EQ(text, "-3.5 dB");

  auto tip = Tooltip::Create(*owner);
  ASSERT_TRUE(tip);
  tip->SetText("Gain");
  EXPECT_EQ(headless->TooltipText(), "Gain");
  tip.reset();
  // Destroying the tooltip takes its text away.
  EXPECT_EQ(headless->TooltipText(), "");

  SetCursorShape(CursorShape::ResizeNwSe);
  ShowCursor(false);
  EXPECT_EQ(headless->Cursor(), CursorShape::ResizeNwSe);
  EXPECT_FALSE(headless->CursorVisible());
  ShowCursor(true);

  EXPECT_TRUE(OpenWebAddress("https://example.com/manual?x=1"));
  EXPECT_FALSE(OpenWebAddress("file:///etc/passwd"));
  // A leading dash could be read as an option by the program that opens the address.
  EXPECT_FALSE(OpenWebAddress("-http://x"));
  EXPECT_FALSE(OpenWebAddress("http://a b"));
  // Refused addresses leave no record.
  EXPECT_EQ(headless->AddressesOpened(), std::vector<std::string>{"https://example.com/manual?x=1"});
  EXPECT_TRUE(IsOnline());
  headless->SetOnline(false);
  EXPECT_FALSE(IsOnline());
}

TEST(UrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
  // "test STRING" succeeds for any non-empty string; a shell would split at ";" and fail.
  EXPECT_TRUE(SpawnUrlOpener("https://x/;false", "test"));
  EXPECT_TRUE(SpawnUrlOpener("http://x/$(false)`false`|false", "test"));
  // The opener's exit status decides the result.
  EXPECT_FALSE(SpawnUrlOpener("https://x", "false"));
  // "test" would succeed on this string too, so the refusal comes from the address check.
  EXPECT_FALSE(SpawnUrlOpener("javascript:alert(1)", "test"));
  EXPECT_FALSE(SpawnUrlOpener("https://x", "/no/such/opener"));
}

}  // namespace
