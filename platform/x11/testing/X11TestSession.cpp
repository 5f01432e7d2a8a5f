/*
 * Plays the host and the user over mHost, a connection of its own, while the back end under test
 * runs on another. The two meet only in the X server: a window made or input injected here reaches
 * the back end once the server has handled it and the back end's loop runs, as it does in
 * RunUntil. The other methods use mHost and mBackend unchecked, so Ready() has to hold before they
 * are called.
 */
#include "platform/x11/testing/X11TestSession.h"

#include <xcb/xtest.h>

#include <cstdlib>

#include "platform/graphics/WindowSystem.h"
#include "platform/os/Clock.h"
#include "platform/os/Thread.h"

namespace platform::testing {

X11TestSession::X11TestSession() {
  if (!mServer.Running()) return;
  std::unique_ptr<X11Backend> backend = X11Backend::Connect(mServer.Display().c_str());
  mHost = xcb_connect(mServer.Display().c_str(), nullptr);
  // mBackend is still null here, so Ready() stays false and the destructor leaves the window
  // system alone. It still disconnects mHost, which xcb requires even of a connection in error.
  if (!backend || !mHost || xcb_connection_has_error(mHost)) return;
  // The raw pointer is taken before the move empties backend.
  mBackend = backend.get();
  SetWindowBackend(std::move(backend));
  mRoot = xcb_setup_roots_iterator(xcb_get_setup(mHost)).data->root;
  const xcb_setup_t* setup = xcb_get_setup(mHost);
  mMinKeycode = setup->min_keycode;
  // X keycodes lie within 8 to 255, so the count is at most 248 and fits the byte.
  const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
  if (auto* k = xcb_get_keyboard_mapping_reply(mHost, xcb_get_keyboard_mapping(mHost, mMinKeycode, count), nullptr)) {
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(k);
    mKeysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(k));
    mPerCode = k->keysyms_per_keycode;
    std::free(k);
  }
}

X11TestSession::~X11TestSession() {
  if (mBackend) SetWindowBackend(nullptr);
  if (mHost) xcb_disconnect(mHost);
}

XWindowId X11TestSession::MakeHostWindow(int x, int y, int width, int height) {
  const xcb_window_t id = xcb_generate_id(mHost);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mHost)).data;
  // The values follow the order of the mask bits, back pixel first. Override-redirect keeps a
  // window manager from moving or framing the window.
  const uint32_t values[] = {screen->white_pixel, 1};
  xcb_create_window(mHost, XCB_COPY_FROM_PARENT, id, mRoot, int16_t(x), int16_t(y), uint16_t(width), uint16_t(height),
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(mHost, id);
  // The reply's content is unused: its arrival shows that the server has handled the requests
  // before it, so another connection can already use the id.
  std::free(xcb_get_input_focus_reply(mHost, xcb_get_input_focus(mHost), nullptr));
  return id;
}

std::vector<uint32_t> X11TestSession::ReadImage(XWindowId window, int width, int height) {
  std::vector<uint32_t> pixels;
  xcb_get_image_reply_t* r = xcb_get_image_reply(
      mHost, xcb_get_image(mHost, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(width), uint16_t(height), ~0u),
      nullptr);
  if (!r) return pixels;
  const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(r));
  if (xcb_get_image_data_length(r) >= width * height * 4) {
    pixels.assign(data, data + size_t(width) * size_t(height));
    // At depth 24 the top byte is padding, so it is cleared to let pixels be compared.
    for (uint32_t& p : pixels) p &= 0xffffffu;
  }
  std::free(r);
  return pixels;
}

void X11TestSession::ScreenPositionOf(XWindowId window, int& x, int& y) {
  x = y = 0;
  if (auto* t = xcb_translate_coordinates_reply(mHost, xcb_translate_coordinates(mHost, window, mRoot, 0, 0), nullptr)) {
    x = t->dst_x;
    y = t->dst_y;
    std::free(t);
  }
}

std::vector<XWindowId> X11TestSession::MappedChildren(XWindowId parent) {
  std::vector<XWindowId> mapped;
  auto* tree = xcb_query_tree_reply(mHost, xcb_query_tree(mHost, parent ? parent : mRoot), nullptr);
  if (!tree) return mapped;
  // The server lists children bottom to top, and the result keeps that stacking order.
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    auto* a = xcb_get_window_attributes_reply(mHost, xcb_get_window_attributes(mHost, children[i]), nullptr);
    // A child destroyed since the query yields a null reply and is skipped. Viewable also requires
    // every ancestor to be mapped.
    if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) mapped.push_back(children[i]);
    std::free(a);
  }
  std::free(tree);
  return mapped;
}

void X11TestSession::MovePointer(int x, int y) {
  xcb_test_fake_input(mHost, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, mRoot, int16_t(x), int16_t(y), 0);
  xcb_flush(mHost);
}

void X11TestSession::Button(int button, bool down) {
  xcb_test_fake_input(mHost, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE,
                      0, 0, 0);
  xcb_flush(mHost);
}

void X11TestSession::Click(int x, int y, int button) {
  MovePointer(x, y);
  Button(button, true);
  Button(button, false);
}

void X11TestSession::Key(uint32_t keysym, bool down) {
  // The keycode and column of a keysym in the server's map.
  auto find = [&](uint32_t sym, uint8_t& code, bool& shifted) {
    // The map is flat, with mPerCode keysyms to a keycode, and only columns 0 (plain) and 1
    // (Shift) count. With 7 per code and a first keycode of 8, index 15 is keycode 10, shifted. An
    // unread map leaves mPerCode at 0, which skips the loop and its divisions.
    for (size_t i = 0; mPerCode > 0 && i < mKeysyms.size(); ++i)
      if (mKeysyms[i] == sym && i % size_t(mPerCode) < 2) {
        code = uint8_t(mMinKeycode + i / size_t(mPerCode));
        shifted = i % size_t(mPerCode) == 1;
        return true;
      }
    return false;
  };
  uint8_t code = 0, shiftCode = 0;
  bool shifted = false, unused = false;
  if (!find(keysym, code, shifted)) return;
  if (shifted && !find(0xffe1, shiftCode, unused)) return;  // Shift_L
  auto fake = [&](uint8_t type, uint8_t detail) {
    xcb_test_fake_input(mHost, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  };
  // Shift goes down before the key and comes up after it, so both key events happen under Shift.
  if (shifted && down) fake(XCB_KEY_PRESS, shiftCode);
  fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code);
  if (shifted && !down) fake(XCB_KEY_RELEASE, shiftCode);
  xcb_flush(mHost);
}

void X11TestSession::Type(uint32_t keysym) {
  Key(keysym, true);
  Key(keysym, false);
}

bool X11TestSession::RunUntil(const std::function<bool()>& condition, int timeoutMs) {
  const uint64_t end = MillisecondClock() + uint64_t(timeoutMs);
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // timeout of 0.
  while (!condition()) {
    if (MillisecondClock() >= end) return false;
    mBackend->Wait(5);
  }
  return true;
}

}  // namespace platform::testing
