#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/graphics/DialogWindow.h"
#include "platform/graphics/RasterCachedFont.h"
#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/TextEntry.h"
#include "platform/graphics/Tooltip.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/os/Clock.h"
#include "platform/os/Thread.h"
#include <xcb/xtest.h>

#include "platform/x11/X11Internal.h"
#include "platform/x11/testing/X11TestSession.h"

namespace platform {
namespace {

using testing::X11TestSession;

constexpr int kFrameW = 320, kFrameH = 240;
constexpr Rect kEditorRect{10, 20, 310, 220};

// A small editor: draws a gradient with a label on a timer, records the input it receives and
// opens a popup menu on a right click.
struct Editor {
  Window* frame = nullptr;
  Window* view = nullptr;
  std::unique_ptr<RasterMemBitmap> drawing;
  std::vector<WindowMessage> input;
  int frames = 0;
  bool openMenuOnRightClick = false;
  std::optional<int> menuChoice;
  bool menuDone = false;

  static intptr_t Proc(Window& w, const WindowMessage& m) {
    auto* self = static_cast<Editor*>(w.UserData());
    if (!self) return 0;
    switch (m.type) {
      case WindowMsg::Timer:
        w.InvalidateAll();
        break;
      case WindowMsg::Paint:
        self->Draw(w, m.update);
        break;
      case WindowMsg::ButtonDown:
      case WindowMsg::ButtonUp:
      case WindowMsg::MouseMove:
      case WindowMsg::Wheel:
      case WindowMsg::KeyDown:
      case WindowMsg::Char:
        self->input.push_back(m);
        if (m.type == WindowMsg::ButtonUp && m.button == MouseButton::Right && self->openMenuOnRightClick) {
          PopupMenu menu;
          for (const char* label : {"Low", "", "Mid", "High"}) {
            PopupMenuItem item;
            item.label = label;
            item.separator = !*label;
            item.id = int(menu.items.size());
            menu.items.push_back(item);
          }
          const Rect r = w.ScreenRect();
          self->menuChoice = TrackPopupMenu(w, menu, r.left + m.x, r.top + m.y);
          self->menuDone = true;
        }
        break;
      default:
        break;
    }
    return 0;
  }

  void Draw(Window& w, const Rect& area) {
    if (!drawing) drawing = RasterMemBitmap::Create(w.ClientRect().Width(), w.ClientRect().Height());
    for (int y = 0; y < drawing->Height(); ++y)
      for (int x = 0; x < drawing->Width(); ++x)
        drawing->Row(y)[x] = 0xff000000u | uint32_t(x * 255 / drawing->Width()) << 16 |
                             uint32_t(y * 255 / drawing->Height()) << 8 | uint32_t((frames * 16) & 0xff);
    drawing->MarkDirty();
    auto font = RasterCachedFont::Create(FontSpec{-14});
    Rect text{8, 8, 200, 40};
    font->SetTextColour(0xffffffffu);
    font->DrawText(drawing.get(), "Quenfield", -1, text, kTextSingleLine);
    RasterDisc(drawing.get(), 150, 100, 30.5, 0xc0ff8000u, 1.0f, kRasterCopy | kRasterUseAlpha, true);
    ++frames;
    w.Present(*drawing, area);
  }

  void Open(X11Backend& backend, XWindowId host) {
    frame = CreateWindow({nullptr, false, "TestFrame", {0, 0, kFrameW, kFrameH}, nullptr, nullptr});
    frame->Bitmap().Clear(0xff204060u);
    view = CreateWindow({frame, true, "TestEditor", kEditorRect, &Proc, this});
    view->SetTimer(1, 20);
    view->InvalidateAll();
    ASSERT_TRUE(backend.Show(*frame, host));
  }
};

// The pixels in which the server's picture of a window differs from the headless snapshot of the
// same tree; -1 when the server shows no picture of its size.
int DifferingFromSnapshot(X11TestSession& x, const Window& frame) {
  x.Backend().Sync();
  const auto shot = SnapshotWindow(frame);
  const int w = shot->Width(), h = shot->Height();
  const std::vector<uint32_t> shown = x.ReadImage(x.Backend().XWindowOf(frame), w, h);
  if (shown.size() != size_t(w) * size_t(h)) return -1;
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int px = 0; px < w; ++px)
      if (shown[size_t(y * w + px)] != (shot->Pixel(px, y) & 0xffffffu)) ++differing;
  return differing;
}

// The server comes to show what the snapshot shows, once the loop has delivered what is pending.
void ExpectShownAsSnapshot(X11TestSession& x, const Window& frame) {
  int differing = -1;
  x.RunUntil([&] { return (differing = DifferingFromSnapshot(x, frame)) == 0; });
  EXPECT_EQ(differing, 0);
}

class X11Backend_ : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(session.Ready()) << "no Xvfb: scripts/setup installs it"; }
  void TearDown() override {
    if (editor.frame) DestroyWindow(editor.frame);
  }
  X11TestSession session;
  Editor editor;
};

TEST_F(X11Backend_, EmbeddedEditorShowsWhatTheHeadlessSnapshotShowsAndTakesInput) {
  const XWindowId host = session.MakeHostWindow(100, 80, 400, 300);
  editor.Open(session.Backend(), host);
  ASSERT_TRUE(session.RunUntil([&] { return editor.frames >= 3; }));
  EXPECT_EQ(session.MappedChildren(host).size(), 1u);
  editor.view->KillTimer(1);  // a still picture to compare
  ExpectShownAsSnapshot(session, *editor.frame);

  int sx = 0, sy = 0;
  session.ScreenPositionOf(host, sx, sy);
  session.Click(sx + kEditorRect.left + 40, sy + kEditorRect.top + 30);
  ASSERT_TRUE(session.RunUntil([&] {
    for (const WindowMessage& m : editor.input)
      if (m.type == WindowMsg::ButtonUp) return true;
    return false;
  }));
  bool down = false;
  for (const WindowMessage& m : editor.input)
    if (m.type == WindowMsg::ButtonDown) {
      down = true;
      EXPECT_EQ(m.button, MouseButton::Left);
      EXPECT_EQ(m.x, 40);
      EXPECT_EQ(m.y, 30);
    }
  EXPECT_TRUE(down);

  editor.input.clear();
  xcb_test_fake_input(session.Host(), XCB_BUTTON_PRESS, 4, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(session.Host(), XCB_BUTTON_RELEASE, 4, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(session.Host());
  ASSERT_TRUE(session.RunUntil([&] {
    for (const WindowMessage& m : editor.input)
      if (m.type == WindowMsg::Wheel) return m.wheelDelta == 120;
    return false;
  }));
  EXPECT_EQ(session.Backend().ErrorCount(), 0);
}

// Areas presented together all reach the server, and what lies between them keeps the picture
// it had.
TEST_F(X11Backend_, AreasPresentedTogetherAllReachTheServer) {
  const XWindowId host = session.MakeHostWindow(100, 80, 400, 300);
  editor.Open(session.Backend(), host);
  ASSERT_TRUE(session.RunUntil([&] { return editor.frames >= 3; }));
  editor.view->KillTimer(1);
  ExpectShownAsSnapshot(session, *editor.frame);
  auto green = RasterMemBitmap::Create(kEditorRect.Width(), kEditorRect.Height());
  green->Clear(0xff00ff00u);
  const Rect areas[] = {{0, 0, 40, 30}, {250, 160, 300, 200}, {120, 0, 130, 200}};
  ASSERT_TRUE(editor.view->Present(*green, areas));
  for (const Rect& r : areas) EXPECT_EQ(editor.view->Bitmap().Pixel(r.left, r.bottom - 1), 0xff00ff00u);
  EXPECT_NE(editor.view->Bitmap().Pixel(60, 100), 0xff00ff00u);
  ExpectShownAsSnapshot(session, *editor.frame);
  EXPECT_EQ(session.Backend().ErrorCount(), 0);
}

TEST_F(X11Backend_, ResizeFollowsTheWindowAndRepaints) {
  const XWindowId host = session.MakeHostWindow(50, 50, 600, 500);
  editor.Open(session.Backend(), host);
  ASSERT_TRUE(session.RunUntil([&] { return editor.frames >= 1; }));
  ASSERT_TRUE(editor.frame->SetSize(480, 360));
  editor.frame->Bitmap().Clear(0xff604020u);
  editor.view->KillTimer(1);
  editor.view->InvalidateAll();
  editor.frame->Present(editor.frame->Bitmap(), editor.frame->ClientRect());
  int width = 0, height = 0;
  session.RunUntil([&] {
    session.Backend().Sync();
    auto* geometry = xcb_get_geometry_reply(
        session.Host(), xcb_get_geometry(session.Host(), session.Backend().XWindowOf(*editor.frame)), nullptr);
    if (geometry) width = geometry->width, height = geometry->height;
    std::free(geometry);
    return width == 480 && height == 360;
  });
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 360);
  ExpectShownAsSnapshot(session, *editor.frame);
}

// The user's side of an open popup menu, on a connection of its own: it waits for conditions the
// server can be asked about, never for a time, so that a slow machine only makes it slower.
class MenuUser {
public:
  explicit MenuUser(const std::string& display)
      : c(xcb_connect(display.c_str(), nullptr)), root(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root) {}
  ~MenuUser() { xcb_disconnect(c); }

  // A viewable override-redirect window on the root that was not there before.
  xcb_window_t FindNewPopup(const std::vector<XWindowId>& before) {
    xcb_window_t found = 0;
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
      if (std::find(before.begin(), before.end(), children[i]) != before.end()) continue;
      auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
      if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->override_redirect) found = children[i];
      std::free(a);
    }
    std::free(tree);
    return found;
  }
  uint32_t PixelOf(xcb_window_t w, int x, int y) {
    uint32_t pixel = 0;
    if (auto* r = xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(x), int16_t(y), 1, 1, ~0u),
                                      nullptr)) {
      if (xcb_get_image_data_length(r) >= 4) std::memcpy(&pixel, xcb_get_image_data(r), 4);
      std::free(r);
    }
    return pixel & 0xffffffu;
  }
  bool Geometry(xcb_window_t w, int& x, int& y, int& width) {
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g) return false;
    x = g->x;
    y = g->y;
    width = g->width;
    std::free(g);
    return true;
  }
  void Move(int x, int y) {
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(x), int16_t(y), 0);
    xcb_flush(c);
  }
  void Click(int button) {
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
  }

private:
  xcb_connection_t* c;
  xcb_window_t root;
};

// A repaint slower than the timer's period must not build a backlog on the host's window thread:
// each idle call delivers the timer once, however long the last one took.
TEST_F(X11Backend_, ATimerSlowerThanItsPeriodFiresOnceAnIdle) {
  struct Slow {
    int ticks = 0;
    static intptr_t Proc(Window& w, const WindowMessage& m) {
      if (m.type == WindowMsg::Timer) {
        ++static_cast<Slow*>(w.UserData())->ticks;
        SleepMs(30);  // a paint that takes longer than the 10 ms period
      }
      return 0;
    }
  } slow;
  Window* frame = CreateWindow({nullptr, false, "SlowFrame", {0, 0, kFrameW, kFrameH}, &Slow::Proc, &slow});
  frame->SetTimer(1, 10);
  session.Backend().Tick();
  for (int idle = 0; idle < 8; ++idle) {
    SleepMs(15);
    const int before = slow.ticks;
    session.Backend().Tick();
    EXPECT_LE(slow.ticks - before, 1) << "idle " << idle;
  }
  EXPECT_GE(slow.ticks, 8);
  DestroyWindow(frame);
}

// The keys a user opens a program's menu with reach its top-level window from the server: Alt
// held with a letter, and F10; the letter without Alt, after Alt came up, is a plain key again.
TEST_F(X11Backend_, AltWithALetterAndF10ReachTheTopLevelWindowAsMenuKeys) {
  struct Log {
    std::vector<std::pair<WindowMsg, int>> heard;
    static intptr_t Proc(Window& w, const WindowMessage& m) {
      if (m.type == WindowMsg::MenuKey || (m.type == WindowMsg::KeyDown && m.virtualKey != kKeyAlt))
        static_cast<Log*>(w.UserData())->heard.push_back({m.type, m.virtualKey});
      return m.type == WindowMsg::MenuKey ? 1 : 0;
    }
  } log;
  Window* main = CreateWindow({nullptr, false, "Program", {100, 100, 400, 300}, &Log::Proc, &log});
  ASSERT_TRUE(session.Backend().Show(*main, 0, "Program"));
  SetFocus(main);
  int x = 0, y = 0;
  session.ScreenPositionOf(session.Backend().XWindowOf(*main), x, y);
  session.MovePointer(x + 50, y + 50);  // without a window manager keys go to the window under it
  session.Backend().Sync();
  session.Key(0xffe9, true);  // Alt_L
  session.Type('f');
  session.Key(0xffe9, false);
  session.Type(0xffc7);  // F10
  session.Type('f');
  using Heard = std::vector<std::pair<WindowMsg, int>>;
  const Heard wanted{{WindowMsg::MenuKey, 'F'}, {WindowMsg::MenuKey, kKeyF10}, {WindowMsg::KeyDown, 'F'}};
  EXPECT_TRUE(session.RunUntil([&] { return log.heard.size() >= wanted.size(); }));
  EXPECT_EQ(log.heard, wanted);
  DestroyWindow(main);
}

TEST_F(X11Backend_, PopupMenuIsChosenWithThePointer) {
  const XWindowId host = session.MakeHostWindow(100, 100, 400, 300);
  editor.openMenuOnRightClick = true;
  editor.Open(session.Backend(), host);
  session.Backend().Sync();
  const std::vector<XWindowId> before = session.MappedChildren();
  int sx = 0, sy = 0;
  session.ScreenPositionOf(host, sx, sy);
  session.Click(sx + 60, sy + 60, 3);
  // The user, meanwhile: waits for the menu to show, points at its third row ("Mid", past "Low" and
  // the separator) until the row lights up, then clicks it. Should the menu never come, it gives
  // up so that the test fails instead of hanging.
  std::atomic<bool> stop{false};
  std::atomic<bool> lit{false};
  std::thread user([&] {
    MenuUser u(session.Server().Display());
    constexpr uint32_t kHighlight = 0x3470c8u;
    const uint64_t end = MillisecondClock() + 60000;
    auto waitFor = [&](const std::function<bool()>& condition) {
      while (!stop && MillisecondClock() < end)
        if (condition()) return true;
        else SleepMs(5);
      return false;
    };
    xcb_window_t menu = 0;
    int x = 0, y = 0, width = 0;
    const bool open =
        waitFor([&] { return (menu = u.FindNewPopup(before)) != 0; }) && u.Geometry(menu, x, y, width);
    const int rowX = width - 8, rowY = 2 + 20 + 7 + 10;
    int nudge = 0;
    lit = open && waitFor([&] {
            u.Move(x + rowX - (nudge ^= 1), y + rowY);  // a motion each time, within the row
            return u.PixelOf(menu, rowX, rowY) == kHighlight;
          });
    // Chosen when lit; otherwise a click beside the menu closes it.
    if (lit) u.Click(1);
    else if (open) {
      u.Move(x + width + 20, y);
      u.Click(1);
    }
    // The server drops input a client injected but had not yet delivered when the client goes:
    // the connection stays until the menu has answered.
    while (!stop) SleepMs(5);
  });
  const bool done = session.RunUntil([&] { return editor.menuDone; }, 60000);
  stop = true;
  user.join();
  ASSERT_TRUE(done);
  EXPECT_TRUE(lit);
  EXPECT_EQ(editor.menuChoice, std::optional<int>(2));
  EXPECT_TRUE(session.RunUntil([&] { return session.MappedChildren() == before; }));  // the menu is gone
}

TEST_F(X11Backend_, TextEntryTakesTypedKeys) {
  const XWindowId host = session.MakeHostWindow(100, 100, 400, 300);
  editor.Open(session.Backend(), host);
  TextEntrySpec spec;
  spec.rect = {20, 20, 140, 40};
  spec.filter = EntryFilter::Number;
  TextEntry* entry = TextEntry::Create(*editor.view, 7, spec);
  ASSERT_NE(entry, nullptr);
  SetFocus(&entry->GetWindow());
  int sx = 0, sy = 0;
  session.ScreenPositionOf(host, sx, sy);
  session.Click(sx + 200, sy + 150);  // takes the keyboard focus into the embedded window
  ASSERT_TRUE(session.RunUntil([&] {
    return std::any_of(editor.input.begin(), editor.input.end(),
                       [](const WindowMessage& m) { return m.type == WindowMsg::ButtonUp; });
  }));
  SetFocus(&entry->GetWindow());
  for (uint32_t keysym : {uint32_t('1'), uint32_t('2'), uint32_t('.'), uint32_t('5'), uint32_t('x')})
    session.Type(keysym);
  ASSERT_TRUE(session.RunUntil([&] { return entry->Text() == "12.5"; }));
  ExpectShownAsSnapshot(session, *editor.frame);
}

TEST_F(X11Backend_, FiftyOpenCloseCyclesLeaveNoWindowAndNoError) {
  const XWindowId host = session.MakeHostWindow(100, 100, 400, 300);
  for (int i = 0; i < 50; ++i) {
    Editor cycle;
    cycle.Open(session.Backend(), host);
    session.Backend().Tick();
    DestroyWindow(cycle.frame);
  }
  session.Backend().Sync();
  EXPECT_TRUE(session.RunUntil([&] { return session.MappedChildren(host).empty(); }));
  EXPECT_EQ(WindowCount(), 0u);
  EXPECT_EQ(session.Backend().ErrorCount(), 0);
}

TEST_F(X11Backend_, TooltipShowsAndGoes) {
  const XWindowId host = session.MakeHostWindow(100, 100, 400, 300);
  editor.Open(session.Backend(), host);
  const size_t before = session.MappedChildren().size();
  auto tip = Tooltip::Create(*editor.view);
  tip->SetText("Gain\n-3.0 dB");
  EXPECT_TRUE(session.RunUntil([&] { return session.MappedChildren().size() == before + 1; }));
  tip->SetText("");
  EXPECT_TRUE(session.RunUntil([&] { return session.MappedChildren().size() == before; }));
}

TEST_F(X11Backend_, ClipboardTextReachesAnotherProgram) {
  session.Backend().SetClipboardText("0.25 dB");
  std::unique_ptr<X11Backend> other = X11Backend::Connect(session.Server().Display().c_str());
  ASSERT_NE(other, nullptr);
  std::string read;
  bool got = false;
  std::atomic<bool> answered{false};
  std::thread reader([&] {
    got = other->GetClipboardText(read);
    answered = true;
  });
  session.RunUntil([&] { return answered.load(); }, 30000);  // the owner answers from its loop
  reader.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(read, "0.25 dB");
}

TEST_F(X11Backend_, MessageBoxAnswersTheKeyPressed) {
  std::atomic<bool> stop{false};
  const size_t before = session.MappedChildren().size();
  // Without a window manager keys go to the window under the pointer: the user points at the box
  // once it shows, then answers.
  std::thread user([&] {
    std::vector<XWindowId> shown;
    while (!stop && (shown = session.MappedChildren()).size() == before) SleepMs(5);
    if (stop) return;
    int x = 0, y = 0;
    session.ScreenPositionOf(shown.back(), x, y);
    session.MovePointer(x + 4, y + 4);
    session.Type('n');
  });
  const int answer = ShowMessageBox(nullptr, "Overwrite the preset?", "Quenfield", kMessageBoxYesNo);
  stop = true;
  user.join();
  EXPECT_EQ(answer, kAnswerNo);
}

// A property of 32-bit values of a window, as the window manager reads it.
std::vector<uint32_t> Property(xcb_connection_t* c, XWindowId window, xcb_atom_t property) {
  std::vector<uint32_t> values;
  if (auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 32),
                                       nullptr)) {
    if (r->format == 32) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
      values.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
  }
  return values;
}

TEST_F(X11Backend_, DialogShowsItsModelAboveItsOwnerAndTakesThePointerAndKeys) {
  Window* owner = CreateWindow({nullptr, false, "Owner", {100, 100, 500, 400}, nullptr, nullptr});
  ASSERT_TRUE(ShowTopLevel(*owner, "Owner"));
  DialogModel model("Settings", 150, 60);
  constexpr int kBox = 10;
  model.Add(kDialogOk, DialogControl::Kind::DefaultButton, "OK", {90, 40, 140, 54});
  model.Add(kBox, DialogControl::Kind::CheckBox, "Mono Input", {10, 10, 80, 18});
  model.Add(kStaticControl, DialogControl::Kind::Label, "Rate", {10, 25, 50, 33});
  std::vector<int> clicked;
  {
    DialogWindow dialog(model, [&](int id, DialogNotify) { clicked.push_back(id); });
    ASSERT_TRUE(dialog.Open(owner));
    Window& window = *dialog.GetWindow();
    const XWindowId shown = session.Backend().XWindowOf(window);
    ASSERT_NE(shown, 0u);
    session.Backend().Sync();  // the server has what we sent before the host asks
    EXPECT_EQ(Property(session.Host(), shown, XCB_ATOM_WM_TRANSIENT_FOR),
              (std::vector<uint32_t>{session.Backend().XWindowOf(*owner)}));
    const std::vector<uint32_t> hints = Property(session.Host(), shown, XCB_ATOM_WM_NORMAL_HINTS);
    ASSERT_GE(hints.size(), 9u);  // of a fixed size: the smallest and the largest are its own
    EXPECT_EQ(hints[5], uint32_t(window.ClientRect().Width()));
    EXPECT_EQ(hints[8], uint32_t(window.ClientRect().Height()));
    ExpectShownAsSnapshot(session, window);

    int sx = 0, sy = 0;
    session.ScreenPositionOf(shown, sx, sy);
    const Rect box = dialog.ControlRect(kBox);
    session.Click(sx + box.left + 5, sy + box.top + box.Height() / 2);
    ASSERT_TRUE(session.RunUntil([&] { return clicked.size() == 1; }));
    EXPECT_TRUE(model.Control(kBox).checked);
    session.Type(0xff0d);  // Return, with the pointer over the dialog
    ASSERT_TRUE(session.RunUntil([&] { return clicked.size() == 2; }));
    EXPECT_EQ(clicked, (std::vector<int>{kBox, kDialogOk}));
    ExpectShownAsSnapshot(session, window);  // drawn again with the box checked
  }
  EXPECT_TRUE(owner->TakesInput());
  DestroyWindow(owner);
  session.Backend().Sync();
  EXPECT_EQ(session.Backend().ErrorCount(), 0);
}

TEST_F(X11Backend_, BringToFrontRaisesAWindowAboveTheOthers) {
  Window* first = CreateWindow({nullptr, false, "First", {100, 100, 300, 300}, nullptr, nullptr});
  Window* second = CreateWindow({nullptr, false, "Second", {150, 150, 350, 350}, nullptr, nullptr});
  ASSERT_TRUE(ShowTopLevel(*first, "First") && ShowTopLevel(*second, "Second"));
  // The root's children stand bottom to top.
  auto above = [&](const Window& upper, const Window& lower) {
    const std::vector<XWindowId> order = session.MappedChildren();
    const auto at = [&](const Window& w) {
      return std::find(order.begin(), order.end(), session.Backend().XWindowOf(w)) - order.begin();
    };
    return at(upper) > at(lower);
  };
  session.Backend().Sync();
  EXPECT_TRUE(above(*second, *first));
  BringToFront(*first);
  EXPECT_TRUE(session.RunUntil([&] { return above(*first, *second); }));
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST(X11UriList, LocalFilePathsAreDecoded) {
  EXPECT_EQ(ParseUriList("file:///tmp/a%20b.tps\r\n# comment\r\nhttp://x/y\r\nfile://host/c.fxp\n"),
            (std::vector<std::string>{"/tmp/a b.tps", "/c.fxp"}));
  EXPECT_TRUE(ParseUriList("file://").empty());
  EXPECT_EQ(ParseUriList("file:///x%2"), (std::vector<std::string>{"/x%2"}));
}

}  // namespace
}  // namespace platform
