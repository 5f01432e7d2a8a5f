/*
 * Checks the window system without a display: the window tree, timers, painting, and the routing
 * of mouse, keyboard, wheel and file drops. A host and its editor child both use a procedure that
 * records what it is sent in the log given as user data. The tests inject input or advance a
 * simulated clock, then look at which log received what, and in which coordinates. Focus, capture
 * and key state are shared by all windows, so tests set them on purpose and the fixture releases
 * the modifier keys afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"

namespace {

using namespace platform;

// Records every message a window receives.
struct Log {
  std::vector<WindowMessage> messages;
  std::vector<std::string> paths;  // file drops (the message's view dies with it)
  std::vector<std::vector<Rect>> paintAreas;  // each Paint's, likewise
  std::vector<WindowMsg> Types() const {
    std::vector<WindowMsg> t;
    for (const auto& m : messages) t.push_back(m.type);
    return t;
  }
  // The pointer goes into the messages vector and may dangle once another message is recorded, so
  // callers finish with it before they inject more input.
  const WindowMessage* Last(WindowMsg type) const {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
      if (it->type == type) return &*it;
    return nullptr;
  }
  int Count(WindowMsg type) const {
    int n = 0;
    for (const auto& m : messages) n += m.type == type;
    return n;
  }
};

// Messages are only recorded and answered with 0, never passed on to the default handling. A
// window without user data goes unrecorded.
intptr_t Record(Window& w, const WindowMessage& m) {
  auto* log = static_cast<Log*>(w.UserData());
  if (log) {
    log->messages.push_back(m);
    if (m.type == WindowMsg::FileDrop) log->paths.emplace_back(m.path);
    // The rectangles are copied while the message is still being handled, as the view in the
    // stored message is of no use later.
    if (m.type == WindowMsg::Paint) log->paintAreas.emplace_back(m.updateRects.begin(), m.updateRects.end());
  }
  return 0;
}

// A host window on the screen at (100, 50) with an editor child at (10, 20).
class WindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    SetWindowBackend(nullptr);
    // Rectangles are left, top, right, bottom: the host is 200 by 150, the editor 100 by 80.
    host = CreateWindow({nullptr, false, "HostWindow", {100, 50, 300, 200}, &Record, &hostLog});
    editor = CreateWindow({host, true, "IFxWndClass", {10, 20, 110, 100}, &Record, &editorLog});
    ASSERT_TRUE(host && editor);
  }
  void TearDown() override {
    DestroyWindow(host);
    // A test may end with a modifier held, as the mouse test does with Shift; left down, it would
    // show up in the next test's input.
    for (int key : {kKeyShift, kKeyControl, kKeyAlt}) InjectKey(key, false);
    SetWindowBackend(nullptr);
  }
  Log hostLog, editorLog;
  Window* host = nullptr;
  Window* editor = nullptr;
};

TEST_F(WindowFixture, TreeRectanglesAndLifetime) {
  // A child window needs a parent, so creation is refused.
  EXPECT_EQ(CreateWindow({nullptr, true, "Orphan", {0, 0, 10, 10}, &Record, nullptr}), nullptr);
  EXPECT_EQ(editor->Parent(), host);
  EXPECT_EQ(editor->Root(), host);
  // The host's (100, 50) plus the editor's (10, 20) gives (110, 70).
  EXPECT_EQ(editor->ScreenRect(), (Rect{110, 70, 210, 150}));
  EXPECT_EQ(editor->ClientRect(), (Rect{0, 0, 100, 80}));
  EXPECT_EQ(FindTopLevelWindow("HostWindow"), host);
  EXPECT_EQ(FindTopLevelWindow("IFxWndClass"), nullptr);  // a child is no top-level window
  EXPECT_EQ(editorLog.Types().front(), WindowMsg::Create);

  // A new size keeps the top left corner: 10 + 120 and 20 + 90 give the new right and bottom, and
  // the bitmap follows.
  EXPECT_TRUE(editor->SetSize(120, 90));
  EXPECT_EQ(editor->Bitmap().Width(), 120);
  EXPECT_EQ(editor->RectInParent(), (Rect{10, 20, 130, 110}));

  Log childLog;
  Window* inner = CreateWindow({editor, true, "Inner", {0, 0, 5, 5}, &Record, &childLog});
  SetFocus(inner);
  SetCapture(inner);
  // Destroying a window takes its children with it and clears focus and capture held by any of
  // them. From here on the old pointers are only compared, not followed.
  DestroyWindow(editor);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_FALSE(IsWindow(inner));
  EXPECT_EQ(childLog.Types().back(), WindowMsg::Destroy);
  EXPECT_EQ(editorLog.Types().back(), WindowMsg::Destroy);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(host->Children().empty());
}

TEST_F(WindowFixture, TimersFollowTheClockAndRearm) {
  editor->SetTimer(2, 40);
  AdvanceClock(200);
  EXPECT_EQ(editorLog.Count(WindowMsg::Timer), 5);
  EXPECT_EQ(editorLog.Last(WindowMsg::Timer)->timerId, 2);
  // The same id replaces the running timer instead of adding a second one, so nothing is due until
  // a full 100 ms have passed.
  editor->SetTimer(2, 100);  // re-armed from now
  AdvanceClock(99);
  EXPECT_EQ(editorLog.Count(WindowMsg::Timer), 5);
  AdvanceClock(1);
  EXPECT_EQ(editorLog.Count(WindowMsg::Timer), 6);
  EXPECT_EQ(editor->TimerPeriod(2), 100u);
  editor->KillTimer(2);
  AdvanceClock(1000);
  EXPECT_EQ(editorLog.Count(WindowMsg::Timer), 6);
  // A period of 0 is raised to 1 ms, so three milliseconds bring three messages, from 6 to 9.
  editor->SetTimer(3, 0);  // at least 1 ms
  AdvanceClock(3);
  EXPECT_EQ(editorLog.Count(WindowMsg::Timer), 9);
}

// A clock on real time that was away for many periods delivers one message for them all, and the
// timer keeps its phase: the next falls due where it would have without the missed ones.
TEST_F(WindowFixture, ATimerThatFellBehindDropsTheMissedPeriods) {
  // Due at 40, 80 and so on up to 200: the jump to 200 brings one message instead of five, and the
  // next is due at 240.
  editor->SetTimer(2, 40);
  AdvanceClock(200, MissedPeriods::kDrop);
  EXPECT_EQ(editorLog.Count(WindowMsg::Timer), 1);
  AdvanceClock(39, MissedPeriods::kDrop);
  EXPECT_EQ(editorLog.Count(WindowMsg::Timer), 1);
  AdvanceClock(1, MissedPeriods::kDrop);  // at 240, on the timer's phase
  EXPECT_EQ(editorLog.Count(WindowMsg::Timer), 2);
  AdvanceClock(40, MissedPeriods::kDrop);
  EXPECT_EQ(editorLog.Count(WindowMsg::Timer), 3);
  // Two timers that both fell behind each get their one message.
  editor->SetTimer(3, 25);
  // The clock stands at 280, so the timers are due at 320 and 305. Both are passed many times
  // over, yet the count rises only from 3 to 5.
  AdvanceClock(1000, MissedPeriods::kDrop);
  EXPECT_EQ(editorLog.Count(WindowMsg::Timer), 5);
}

TEST_F(WindowFixture, InvalidAreasPaintInOneMessageApartUnlessTheyMeet) {
  RunPendingMessages();  // the size's first paint
  editorLog.messages.clear();
  editorLog.paintAreas.clear();
  editor->Invalidate({10, 10, 20, 20});
  editor->Invalidate({30, 5, 40, 15});
  editor->Invalidate({90, 70, 300, 300});  // cut to the window
  // UpdateRect is the box around all the invalid areas. The third was cut to {90, 70, 100, 80}, so
  // it sets the right and bottom sides.
  EXPECT_EQ(editor->UpdateRect(), (Rect{10, 5, 100, 80}));
  // This is exactly what was left of the third area, so the box shrinks back to the first two.
  editor->Validate({90, 70, 100, 80});
  EXPECT_EQ(editor->UpdateRect(), (Rect{10, 5, 40, 20}));
  editor->Update();
  ASSERT_EQ(editorLog.Count(WindowMsg::Paint), 1);
  EXPECT_EQ(editorLog.Last(WindowMsg::Paint)->update, (Rect{10, 5, 40, 20}));
  ASSERT_EQ(editorLog.paintAreas.size(), 1u);
  EXPECT_THAT(editorLog.paintAreas[0], ::testing::UnorderedElementsAre(Rect{10, 10, 20, 20}, Rect{30, 5, 40, 15}));
  // Update has already used up the invalid areas, so no second Paint may follow.
  RunPendingMessages();
  EXPECT_EQ(editorLog.Count(WindowMsg::Paint), 1);
  EXPECT_TRUE(editor->UpdateRect().IsEmpty());

  // Overlapping areas, which the region holds in bands, paint as their bounding box.
  editor->Invalidate({0, 0, 30, 30});
  editor->Invalidate({20, 20, 50, 50});
  editor->Update();
  ASSERT_EQ(editorLog.paintAreas.size(), 2u);
  // The box also covers corners that were never invalidated, such as {30, 0, 50, 20}; a window
  // must be able to repaint those too.
  EXPECT_THAT(editorLog.paintAreas[1], ::testing::ElementsAre(Rect{0, 0, 50, 50}));
}

TEST_F(WindowFixture, MouseGoesToTheWindowUnderThePointOrTheCapture) {
  InjectKey(kKeyShift, true);
  InjectButton(*host, MouseButton::Left, true, 15, 25);  // (5, 5) of the editor
  const WindowMessage* down = editorLog.Last(WindowMsg::ButtonDown);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->x, 5);
  EXPECT_EQ(down->y, 5);
  EXPECT_TRUE(down->mouse.left);
  EXPECT_TRUE(down->mouse.shift);
  EXPECT_FALSE(down->mouse.control);

  // Outside the editor: the host gets it, unless the editor holds the capture.
  InjectMouseMove(*host, 2, 3);
  // (2, 3) lies left of and above the editor at (10, 20), so without a capture the host is the
  // window under the point.
  EXPECT_EQ(hostLog.Last(WindowMsg::MouseMove)->x, 2);
  SetCapture(editor);
  InjectMouseMove(*host, 2, 3);
  // Captured moves keep the editor's own coordinates, which turn negative outside it: 2 - 10 and 3
  // - 20.
  EXPECT_EQ(editorLog.Last(WindowMsg::MouseMove)->x, -8);
  EXPECT_EQ(editorLog.Last(WindowMsg::MouseMove)->y, -17);
  InjectButton(*host, MouseButton::Left, false, 2, 3);
  EXPECT_EQ(editorLog.Count(WindowMsg::ButtonUp), 1);
  // The button flags give the state after the event, so the released button is no longer set.
  EXPECT_FALSE(editorLog.Last(WindowMsg::ButtonUp)->mouse.left);
  ReleaseCapture();

  InjectButton(*editor, MouseButton::Middle, true, 1, 1);
  const WindowMessage* middle = editorLog.Last(WindowMsg::ButtonDown);
  EXPECT_EQ(middle->button, MouseButton::Middle);
  EXPECT_FALSE(middle->mouse.left || middle->mouse.right);
  InjectButton(*editor, MouseButton::Middle, false, 1, 1);
  InjectDoubleClick(*editor, 4, 4);
  EXPECT_EQ(editorLog.Count(WindowMsg::DoubleClick), 1);
  // The cursor position is in screen coordinates: 100 + 10 + 4 and 50 + 20 + 4.
  EXPECT_EQ(GetCursorPos().x, 114);
  EXPECT_EQ(GetCursorPos().y, 74);
}

TEST_F(WindowFixture, WheelKeysAndDropsGoWhereTheyBelong) {
  SetFocus(editor);
  EXPECT_EQ(editorLog.Types().back(), WindowMsg::FocusIn);
  InjectWheel(*host, 30, 40, -240);
  const WindowMessage* wheel = editorLog.Last(WindowMsg::Wheel);
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->wheelDelta, -240);
  // Unlike clicks and moves, the wheel does not use the window's coordinates: 100 + 30 and 50 +
  // 40.
  EXPECT_EQ(wheel->x, 130);  // screen position
  EXPECT_EQ(wheel->y, 90);

  InjectKey(kKeyAlt, true);
  EXPECT_TRUE(IsKeyDown(kKeyAlt));
  InjectKey('K', true);
  EXPECT_EQ(editorLog.Last(WindowMsg::KeyDown)->virtualKey, 'K');
  // One key press brings both a KeyDown with the key code and a Char with the typed letter, lower
  // case as Shift is up.
  EXPECT_EQ(editorLog.Last(WindowMsg::Char)->character, U'k');
  InjectKey('K', false);
  InjectKey(kKeyAlt, false);
  EXPECT_FALSE(IsKeyDown(kKeyAlt));
  EXPECT_EQ(editorLog.Last(WindowMsg::KeyUp)->virtualKey, kKeyAlt);

  // Drops reach the nearest window that takes files, at its coordinates.
  InjectFileDrop(*host, 15, 25, {"/tmp/a.tps", "/tmp/b.tps"});
  EXPECT_EQ(editorLog.Count(WindowMsg::FileDrop), 0);
  editor->AcceptFiles(true);
  InjectFileDrop(*host, 15, 25, {"/tmp/a.tps", "/tmp/b.tps"});
  // Two files were dropped, but one message arrives, and it names the first.
  ASSERT_EQ(editorLog.paths.size(), 1u);
  EXPECT_EQ(editorLog.paths[0], "/tmp/a.tps");
  EXPECT_EQ(editorLog.Last(WindowMsg::FileDrop)->x, 5);

  SetFocus(host);
  EXPECT_EQ(editorLog.Types().back(), WindowMsg::FocusOut);
}

TEST_F(WindowFixture, HoverAndLeaveComeOncePerRequest) {
  InjectMouseMove(*host, 20, 30);
  // Asks for one hover and one leave message; the pointer is already inside, at (10, 10) of the
  // editor.
  TrackMouse(*editor, true, true);
  AdvanceClock(kHoverTimeMs - 1);
  EXPECT_EQ(editorLog.Count(WindowMsg::MouseHover), 0);
  AdvanceClock(1);
  ASSERT_EQ(editorLog.Count(WindowMsg::MouseHover), 1);
  EXPECT_EQ(editorLog.Last(WindowMsg::MouseHover)->x, 10);
  // The hover request is spent once answered, however long the pointer rests.
  AdvanceClock(1000);
  EXPECT_EQ(editorLog.Count(WindowMsg::MouseHover), 1);
  InjectMouseMove(*host, 21, 30);  // still inside
  EXPECT_EQ(editorLog.Count(WindowMsg::MouseLeave), 0);
  InjectMouseMove(*host, 1, 1);
  EXPECT_EQ(editorLog.Count(WindowMsg::MouseLeave), 1);
  // Entering and leaving again without a new request brings no second leave message.
  InjectMouseMove(*host, 20, 30);
  InjectMouseMove(*host, 1, 1);
  EXPECT_EQ(editorLog.Count(WindowMsg::MouseLeave), 1);
}

}  // namespace
