/*
 * Drives dialogs, menu keys and the menu bar with injected input on the headless backend, with no
 * real screen or user. Input goes in through InjectButton and InjectKey, and menu choices through
 * answers queued beforehand. Results come back from the dialog model, the recorded notifications,
 * the menus the backend was asked to show and snapshots of window pixels. The dialog tests share a
 * fixture that fills the model first and creates the window when a test calls Open.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/DialogWindow.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/MenuBar.h"
#include "platform/graphics/SystemLook.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"

namespace {

using namespace platform;
using Kind = DialogControl::Kind;
using Note = std::pair<int, DialogNotify>;

constexpr int kList = 10, kBox = 11, kApply = 12, kGreyed = 13;

// Presses at the middle of r and lets go dx pixels to the right at the same height, so a large dx
// ends the click outside the control it began on.
void Click(Window& w, const Rect& r, int dx = 0) {
  InjectButton(w, MouseButton::Left, true, r.left + r.Width() / 2, r.top + r.Height() / 2);
  InjectButton(w, MouseButton::Left, false, r.left + r.Width() / 2 + dx, r.top + r.Height() / 2);
}

// Sends both halves of a keystroke. Modifiers that must stay down over other keys go through
// InjectKey instead.
void Key(int vk) {
  InjectKey(vk, true);
  InjectKey(vk, false);
}

// A small dialog over an owner window, every notification recorded.
class DialogFixture : public ::testing::Test {
protected:
  // The owner gets the focus before a dialog exists, so that a test can see the focus leave it and
  // come back.
  void SetUp() override {
    SetWindowBackend(nullptr);
    owner = CreateWindow({nullptr, false, "Owner", {0, 0, 400, 300}, nullptr, nullptr});
    SetFocus(owner);
    // Rectangles are left, top, right, bottom in template units, not pixels: OK is 50 units wide
    // and 14 high.
    model.Add(kDialogOk, Kind::DefaultButton, "OK", {10, 60, 60, 74});
    model.Add(kDialogCancel, Kind::Button, "Cancel", {70, 60, 120, 74});
    model.Add(kApply, Kind::Button, "Apply", {130, 60, 180, 74});
    // The label shares its id with the group box below, as neither has to be told apart in a
    // notification.
    model.Add(kStaticControl, Kind::Label, "Rate", {10, 10, 50, 18});
    model.Add(kList, Kind::DropDownList, "", {10, 20, 110, 120});
    model.Add(kBox, Kind::CheckBox, "Mono Input", {120, 22, 180, 30});
    model.Add(kGreyed, Kind::Button, "Config...", {120, 40, 180, 54});
    model.Add(kStaticControl, Kind::GroupBox, "Audio", {5, 5, 185, 56});
    for (const char* rate : {"44100", "48000", "96000"}) model.AddEntry(kList, rate);
    // Entries count from 0, so the list starts on 48000.
    model.Select(kList, 1);
    model.Enable(kGreyed, false);
  }
  // The view goes first: its callback writes to notes, which is declared after it and would
  // otherwise be destroyed before it. The owner can then be destroyed with no dialog over it.
  void TearDown() override {
    view.reset();
    DestroyWindow(owner);
    SetWindowBackend(nullptr);
  }
  void Open() {
    // The callback keeps the notifications in the order they come, so a test can compare the whole
    // sequence and not just the last one.
    view = std::make_unique<DialogWindow>(model, [this](int id, DialogNotify n) { notes.push_back({id, n}); });
    ASSERT_TRUE(view->Open(owner));
    window = view->GetWindow();
  }

  // The dialog works on this very object: tests change it after Open and expect the window to
  // follow. Declared before view, it also outlives it.
  DialogModel model{"Settings", 190, 80};
  Window* owner = nullptr;
  std::unique_ptr<DialogWindow> view;
  // Borrowed from view, and gone once view is reset.
  Window* window = nullptr;
  std::vector<Note> notes;
};

TEST_F(DialogFixture, PlacesTheTemplateInUnitsOfTheFaceAndIsModal) {
  Open();
  // A quarter of the face's average letter across, an eighth of its line down.
  const int letters = look::TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Adding 26, half of the 52 letters, rounds the average to the nearest pixel: 338 pixels of
  // letters average 6.5 and give (338 + 26) / 52 = 7.
  const int baseX = (letters + 26) / 52, baseY = look::Font().LineHeight();
  // With a base of 6 by 16, for example, the client area would be 190 * 6 / 4 = 285 by 80 * 16 / 8
  // = 160 pixels.
  EXPECT_EQ(window->ClientRect(), (Rect{0, 0, 190 * baseX / 4, 80 * baseY / 8}));
  const Rect screen = ScreenArea();
  // Centred across the screen, not over the owner.
  EXPECT_EQ(window->RectInParent().left, (screen.Width() - window->ClientRect().Width()) / 2);
  EXPECT_EQ(view->ControlRect(kApply), (Rect{130 * baseX / 4, 60 * baseY / 8, 180 * baseX / 4, 74 * baseY / 8}));
  // Closed, a drop-down list holds one line, whatever height its template gives the open list.
  EXPECT_EQ(view->ControlRect(kList).Height(), baseY + 8);
  // The id stands for both the label and the group box, so it names no single control and yields
  // an empty rectangle.
  EXPECT_TRUE(view->ControlRect(kStaticControl).IsEmpty());
  // Each text fits its control, as the template's units are made for.
  EXPECT_LE(look::TextWidth("Cancel"), view->ControlRect(kDialogCancel).Width() - 4);

  EXPECT_EQ(FindTopLevelWindow(DialogWindow::kClassName), window);
  EXPECT_EQ(GetFocus(), window);
  // The owner refuses input for as long as the dialog is up, which is what makes it modal.
  EXPECT_FALSE(owner->TakesInput());
  view.reset();
  // Destroying the DialogWindow removes its window too. The one left is the owner, with input and
  // focus given back.
  EXPECT_EQ(WindowCount(), 1u);
  EXPECT_TRUE(owner->TakesInput());
  EXPECT_EQ(GetFocus(), owner);
}

TEST_F(DialogFixture, ButtonsAndCheckBoxesReportClicksThatEndInside) {
  Open();
  Click(*window, view->ControlRect(kApply));
  Click(*window, view->ControlRect(kApply), 1000);  // let go elsewhere: no click
  Click(*window, view->ControlRect(kGreyed));       // disabled
  // The box lies inside the group box's rectangle, so this also shows that the frame does not
  // swallow clicks meant for the controls within it.
  Click(*window, view->ControlRect(kBox));
  EXPECT_TRUE(model.Control(kBox).checked);
  Click(*window, view->ControlRect(kBox));
  EXPECT_FALSE(model.Control(kBox).checked);
  // Five clicks leave three notes. Checking and unchecking both report Clicked, and the new state
  // has to be read from the model.
  EXPECT_EQ(notes, (std::vector<Note>{{kApply, DialogNotify::Clicked},
                                      {kBox, DialogNotify::Clicked},
                                      {kBox, DialogNotify::Clicked}}));
}

TEST_F(DialogFixture, ADropDownListOffersItsEntriesBelowItself) {
  Open();
  HeadlessBackend* headless = Headless();
  const Rect list = view->ControlRect(kList);
  // The answer must be queued before the click, because the menu is shown and answered while the
  // click is being handled.
  headless->AnswerMenu("96000");
  Click(*window, list);
  ASSERT_EQ(headless->MenusShown().size(), 1u);
  const HeadlessBackend::MenuShown& shown = headless->MenusShown()[0];
  ASSERT_EQ(shown.menu.items.size(), 3u);
  // The tick marks the entry selected when the menu opens, 48000, and not the one about to be
  // chosen.
  EXPECT_TRUE(shown.menu.items[1].checked);
  EXPECT_FALSE(shown.menu.items[2].checked);
  EXPECT_EQ(shown.menu.minWidth, list.Width());
  // Menus are placed in screen coordinates, so the window's corner is added to the control's
  // client rectangle. The menu's top left corner meets the list's bottom left one.
  EXPECT_EQ(shown.screenX, window->ScreenRect().left + list.left);
  EXPECT_EQ(shown.screenY, window->ScreenRect().top + list.bottom);
  EXPECT_EQ(model.Selection(kList), 2);
  headless->AnswerMenu("96000");  // the entry it shows: no change
  Click(*window, list);
  Click(*window, list);  // cancelled
  // Of three menus only the first moves the selection, from 1 to 2. Choosing the same entry again
  // and cancelling are both silent.
  EXPECT_EQ(notes, (std::vector<Note>{{kList, DialogNotify::SelectionChange}}));
}

TEST_F(DialogFixture, EnterIsTheDefaultButtonEscapeAndTheCloseBoxCancel) {
  Open();
  Key(kKeyEnter);
  Key(kKeyEscape);
  WindowMessage close;
  close.type = WindowMsg::Close;
  window->Send(close);
  // None of the three closes the dialog by itself: each is reported as a click, and the keys keep
  // working until the model is ended.
  EXPECT_EQ(notes, (std::vector<Note>{{kDialogOk, DialogNotify::Clicked},
                                      {kDialogCancel, DialogNotify::Clicked},
                                      {kDialogCancel, DialogNotify::Clicked}}));
  model.End(kDialogCancel);
  Key(kKeyEnter);  // an ended dialog reports nothing more
  EXPECT_EQ(notes.size(), 3u);
}

// The buttons and the check box are the tab stops, in template order from the first; the list has
// none and a greyed control is passed over. Space acts on the one the keyboard is on when it comes
// up, as a click does, and a click takes the keyboard along.
TEST_F(DialogFixture, TabMovesTheKeyboardOverTheTabStopsAndSpaceActs) {
  Open();
  EXPECT_EQ(view->KeyboardControl(), kDialogOk);
  std::vector<int> met;
  // Five steps over four stops, so that the last two show the way round from the check box to OK
  // and on.
  for (int i = 0; i < 5; ++i) {
    Key(kKeyTab);
    met.push_back(view->KeyboardControl());
  }
  EXPECT_EQ(met, (std::vector<int>{kDialogCancel, kApply, kBox, kDialogOk, kDialogCancel}));
  // Shift stays down over both Tabs, which reverses their direction.
  InjectKey(kKeyShift, true);
  Key(kKeyTab);
  Key(kKeyTab);
  InjectKey(kKeyShift, false);
  EXPECT_EQ(view->KeyboardControl(), kBox);  // back over OK, round to the last

  const auto shot = [&] { return SnapshotWindow(*window); };
  InjectKey(kKeySpace, true);
  EXPECT_TRUE(notes.empty()) << "acts when the key comes up";
  InjectKey(kKeySpace, false);
  EXPECT_TRUE(model.Control(kBox).checked);
  Key(kKeyTab);  // round to OK
  Key(kKeySpace);
  EXPECT_EQ(notes, (std::vector<Note>{{kBox, DialogNotify::Clicked}, {kDialogOk, DialogNotify::Clicked}}));

  // The dotted frame follows the keyboard: OK's area changes as the keyboard leaves it.
  const Rect ok = view->ControlRect(kDialogOk);
  // Copies OK's whole rectangle row by row, so that comparing two results compares every pixel of
  // the button.
  auto okPixels = [&] {
    auto picture = shot();
    std::vector<uint32_t> pixels;
    for (int y = ok.top; y < ok.bottom; ++y)
      for (int x = ok.left; x < ok.right; ++x) pixels.push_back(picture->Pixel(x, y));
    return pixels;
  };
  // The same clock step comes before both pictures, so what sets them apart is the click between
  // them.
  AdvanceClock(100);
  const std::vector<uint32_t> withKeyboard = okPixels();
  // The click lands on Apply, so a change within OK's rectangle comes from the keyboard leaving
  // it.
  Click(*window, view->ControlRect(kApply));
  EXPECT_EQ(view->KeyboardControl(), kApply);
  AdvanceClock(100);
  EXPECT_NE(okPixels(), withKeyboard);
}

TEST_F(DialogFixture, DrawsTheModelAgainWhenItChanges) {
  Open();
  const Rect box = view->ControlRect(kBox);
  // Takes the leftmost 13 columns of the control, where the mark has to change; a difference
  // further right would not count.
  auto boxPixels = [&] {
    auto shot = SnapshotWindow(*window);
    std::vector<uint32_t> pixels;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.left + 13; ++x) pixels.push_back(shot->Pixel(x, y));
    return pixels;
  };
  const std::vector<uint32_t> unchecked = boxPixels();
  // No call is made on view. The window has to pick the change up from the model by the time the
  // clock has moved on.
  model.Check(kBox, true);  // the procedure's own change, not the user's
  AdvanceClock(100);
  EXPECT_NE(boxPixels(), unchecked);
}

// A menu of titles, each with one item "<title> item" of id 7, 8, ...
PopupMenu TitledMenu(std::initializer_list<const char*> titles) {
  PopupMenu menu;
  for (const char* title : titles) {
    PopupMenuItem popup;
    popup.label = title;
    popup.isSubmenu = true;
    PopupMenuItem item;
    // The label keeps the title's ampersand, so a test has to answer with "&Help item", not "Help
    // item".
    item.label = std::string(title) + " item";
    // The popup is not in the menu yet, so size() counts the titles before it: 0 + 7 for the
    // first, 1 + 7 for the second.
    item.id = int(menu.items.size()) + 7;
    popup.submenu.push_back(item);
    menu.items.push_back(popup);
  }
  return menu;
}

// F10, and Alt with a letter or digit, go first to the focus's top-level window, which takes
// them for its menu or lets the focus have them; other keys, and these without a taker, reach the
// focus as ever.
TEST(MenuKeys, GoToTheTopLevelWindowFirstWhichMayTakeThem) {
  SetWindowBackend(nullptr);
  // Each window gets its own log through its user data, which lets one static procedure serve
  // both.
  struct Log {
    std::vector<std::pair<WindowMsg, int>> heard;
    bool takes = true;
    static intptr_t Proc(Window& w, const WindowMessage& m) {
      auto* log = static_cast<Log*>(w.UserData());
      if (m.type != WindowMsg::MenuKey && m.type != WindowMsg::KeyDown) return 0;
      log->heard.push_back({m.type, m.virtualKey});
      // A result of 1 takes the menu key, and the focus then hears nothing of it. Zero lets it go
      // on as an ordinary KeyDown.
      return m.type == WindowMsg::MenuKey && log->takes ? 1 : 0;
    }
  } top, child;
  // The user data points at a local variable, so the window is destroyed before the function
  // returns.
  Window* main = CreateWindow({nullptr, false, "Main", {0, 0, 300, 200}, &Log::Proc, &top});
  Window* editor = CreateWindow({main, true, "Editor", {0, 20, 300, 200}, &Log::Proc, &child});
  SetFocus(editor);
  Key(kKeyF10);
  // Alt is held over F and 7 and released before the second F, which therefore counts as plain
  // typing.
  InjectKey(kKeyAlt, true);
  Key('F');
  Key('7');
  InjectKey(kKeyAlt, false);
  Key('F');
  using Heard = std::vector<std::pair<WindowMsg, int>>;
  EXPECT_EQ(top.heard, (Heard{{WindowMsg::MenuKey, kKeyF10}, {WindowMsg::MenuKey, 'F'}, {WindowMsg::MenuKey, '7'}}));
  // Alt by itself is no menu key, so the editor hears it go down. The F is the one typed after Alt
  // was released.
  EXPECT_EQ(child.heard, (Heard{{WindowMsg::KeyDown, kKeyAlt}, {WindowMsg::KeyDown, 'F'}}));
  top.takes = false;
  child.heard.clear();
  Key(kKeyF10);
  EXPECT_EQ(child.heard, (Heard{{WindowMsg::KeyDown, kKeyF10}}));
  InjectKey(kKeyShift, true);
  top.heard.clear();
  Key(kKeyF10);  // Shift+F10 is no menu key
  InjectKey(kKeyShift, false);
  EXPECT_TRUE(top.heard.empty());
  DestroyWindow(main);
}

TEST(MenuBar, MenuKeysOpenTheTitleTheyName) {
  SetWindowBackend(nullptr);
  // A double ampersand is a literal one, so the third title's mnemonic is the M after the single
  // ampersand. The T is no substitute for it.
  MenuBar bar(TitledMenu({"&File", "&Help", "Tools && &More"}));
  EXPECT_EQ(bar.TitleWithMnemonic('F'), 0);
  EXPECT_EQ(bar.TitleWithMnemonic('H'), 1);
  EXPECT_EQ(bar.TitleWithMnemonic('M'), 2);
  EXPECT_EQ(bar.TitleWithMnemonic('T'), -1);
  EXPECT_EQ(bar.TitleWithMnemonic('X'), -1);
  Window* window = CreateWindow({nullptr, false, "Main", {200, 100, 500, 400}, nullptr, nullptr});
  std::optional<int> command;
  Headless()->AnswerMenu("&Help item");
  // The return value says whether the key belongs to the bar; the chosen id arrives separately in
  // command. H finds title 1, whose item has id 8.
  ASSERT_TRUE(bar.TrackMenuKey(*window, 'H', &command));
  EXPECT_EQ(command, std::optional<int>(8));
  Headless()->AnswerMenu("&File item");
  ASSERT_TRUE(bar.TrackMenuKey(*window, kKeyF10, &command));  // the first title
  EXPECT_EQ(command, std::optional<int>(7));
  EXPECT_EQ(Headless()->MenusShown().back().screenX, 200 + bar.TitleRect(0).left);
  EXPECT_FALSE(bar.TrackMenuKey(*window, 'Q', &command));
  DestroyWindow(window);
}

TEST(MenuBar, TitlesStandInARowAndOpenTheirPopupsBelow) {
  SetWindowBackend(nullptr);
  MenuBar bar(TitledMenu({"&File", "&Help"}));
  const Rect file = bar.TitleRect(0), help = bar.TitleRect(1);
  // The title is wider than its text, leaving room around it.
  EXPECT_GT(file.Width(), look::TextWidth("File"));
  EXPECT_LE(file.right, help.left);
  EXPECT_LE(help.bottom, bar.Height());
  EXPECT_EQ(bar.TitleAt(help.left + 1, help.top + 1), 1);
  // One pixel past the last title is no title, even at a height where the bar has them.
  EXPECT_EQ(bar.TitleAt(help.right + 1, help.top + 1), -1);
  EXPECT_EQ(look::MenuText("&File"), "File");
  EXPECT_EQ(look::MenuText("Drums && Bass"), "Drums & Bass");

  Window* window = CreateWindow({nullptr, false, "Main", {200, 100, 500, 400}, nullptr, nullptr});
  bar.Show(*window);
  // The bar's lowest row is a line in the frame colour.
  EXPECT_EQ(SnapshotWindow(*window)->Pixel(1, bar.Height() - 1), look::kGroupFrame);
  Headless()->AnswerMenu("&Help item");
  EXPECT_EQ(bar.Track(*window, 1), std::optional<int>(8));
  const HeadlessBackend::MenuShown& shown = Headless()->MenusShown().back();
  EXPECT_EQ(shown.screenX, 200 + help.left);
  // The popup starts on that lowest row, one pixel above the bar's end, hence the - 1.
  EXPECT_EQ(shown.screenY, 100 + bar.Height() - 1);
  // Two titles make 1 the last index; an index past it opens nothing and gives no choice.
  EXPECT_EQ(bar.Track(*window, 2), std::nullopt);
  DestroyWindow(window);
}

}  // namespace
