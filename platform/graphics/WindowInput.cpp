/*
 * Turns pointer, key, text and file-drop events into window messages. Key and button calls first
 * record the new state in the shared WindowState, so a handler that calls IsKeyDown or reads the
 * message's MouseState sees the event already counted. Mouse messages find their receiver through
 * MouseTarget, keys and characters go through SendToFocus, and a file drop climbs the tree by
 * itself. A receiver for which TakesInput is false gets no such message, yet the recorded state
 * has still changed.
 */
#include "platform/graphics/WindowInput.h"

#include "platform/graphics/Window.h"
#include "platform/graphics/WindowState.h"
#include "platform/graphics/WindowSystem.h"

namespace platform {
namespace {

// Index into WindowState::buttons, in the order HeldState reads it. None would also fall to 2,
// which is why InjectButton returns early on it.
int ButtonIndex(MouseButton b) { return b == MouseButton::Left ? 0 : b == MouseButton::Right ? 1 : 2; }

MouseState HeldState() {
  const WindowState& s = WindowState::Get();
  MouseState m;
  m.left = s.buttons[0];
  m.right = s.buttons[1];
  m.middle = s.buttons[2];
  m.shift = s.keysDown.count(kKeyShift) != 0;
  m.control = s.keysDown.count(kKeyControl) != 0;
  return m;
}

// The receiver of a mouse message at (x, y) of window, with the point in its coordinates.
Window* MouseTarget(Window& window, int x, int y, WindowMessage& m) {
  // Records the pointer's screen position even when the message is not sent later; hover messages
  // and GetCursorPos read it. The result is never null, since WindowAt falls back to the window
  // itself.
  WindowState& s = WindowState::Get();
  const Rect screen = window.ScreenRect();
  s.lastScreenX = s.cursorX = screen.left + x;
  s.lastScreenY = s.cursorY = screen.top + y;
  Window* target = s.capture;
  if (target) {
    // With a capture the point may lie outside the receiver. Point (10, 20) of a window at screen
    // (100, 100) is (110, 120), which a capture window at (150, 100) gets as (-40, 20).
    const Rect r = target->ScreenRect();
    m.x = s.cursorX - r.left;
    m.y = s.cursorY - r.top;
  } else {
    m.x = x;
    m.y = y;
    target = WindowState::WindowAt(window, m.x, m.y);
  }
  m.mouse = HeldState();
  return target;
}

void SendLeave() {
  WindowState& s = WindowState::Get();
  Window* left = s.trackLeave;
  // Cleared before sending, so each request gives one message and the handler can ask for tracking
  // again.
  s.trackLeave = nullptr;
  if (!left) return;
  WindowMessage m;
  m.type = WindowMsg::MouseLeave;
  left->Send(m);
}

// Zero means the key types nothing here, so Enter and Tab send no Char. Digits stay digits with
// Shift held.
char32_t CharacterOfKey(int vk) {
  const bool shift = IsKeyDown(kKeyShift);
  if (vk >= 'A' && vk <= 'Z') return shift ? char32_t(vk) : char32_t(vk - 'A' + 'a');
  if ((vk >= '0' && vk <= '9') || vk == ' ' || vk == kKeyBackspace) return char32_t(vk);
  return 0;
}

void SendToFocus(WindowMessage m) {
  Window* focus = GetFocus();
  if (focus && focus->TakesInput()) focus->Send(m);
}

// The keys that open a window's menu, as the system's own are: F10, and Alt with a letter or digit.
bool IsMenuKey(int vk) {
  // Control rules out the menu, so Control with Alt and a letter reaches the focus as an ordinary
  // key.
  if (IsKeyDown(kKeyControl)) return false;
  if (vk == kKeyF10) return !IsKeyDown(kKeyShift);
  return IsKeyDown(kKeyAlt) && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'));
}

// The focus's top-level window takes a menu key first; true when it did.
bool TakenByMenu(int vk) {
  Window* focus = GetFocus();
  Window* root = focus ? focus->Root() : nullptr;
  if (!root || !root->TakesInput()) return false;
  WindowMessage m;
  m.type = WindowMsg::MenuKey;
  m.virtualKey = vk;
  return root->Send(m) != 0;
}

}  // namespace

void InjectMouseMove(Window& window, int x, int y) {
  WindowState& s = WindowState::Get();
  WindowMessage m;
  m.type = WindowMsg::MouseMove;
  Window* target = MouseTarget(window, x, y, m);
  // The leave goes out before the move. While a window has the capture it is the target wherever
  // the pointer is, so it gets no leave from moves.
  if (s.trackLeave && s.trackLeave != target) SendLeave();
  // Restarts the rest time that AdvanceClock measures for MouseHover.
  s.lastMove = s.clock;
  if (target->TakesInput()) target->Send(m);
}

void InjectButton(Window& window, MouseButton button, bool down, int x, int y) {
  if (button == MouseButton::None) return;
  WindowState::Get().buttons[ButtonIndex(button)] = down;
  WindowMessage m;
  m.type = down ? WindowMsg::ButtonDown : WindowMsg::ButtonUp;
  m.button = button;
  Window* target = MouseTarget(window, x, y, m);
  if (target->TakesInput()) target->Send(m);
}

void InjectDoubleClick(Window& window, int x, int y) {
  // The second press of a double click arrives as this message, so the left button counts as held
  // until InjectButton reports it up.
  WindowState::Get().buttons[0] = true;
  WindowMessage m;
  m.type = WindowMsg::DoubleClick;
  m.button = MouseButton::Left;
  Window* target = MouseTarget(window, x, y, m);
  if (target->TakesInput()) target->Send(m);
}

void InjectWheel(Window& window, int x, int y, int delta) {
  WindowMessage m;
  m.type = WindowMsg::Wheel;
  // Needed even when the focus replaces the target: it updates the cursor position read below and
  // fills in the held buttons and keys.
  Window* target = MouseTarget(window, x, y, m);
  // Wheel turns go to the focus window when it has one, with the screen position.
  if (Window* focus = GetFocus()) target = focus;
  const ScreenPoint p = GetCursorPos();
  m.x = p.x;
  m.y = p.y;
  m.wheelDelta = delta;
  if (target->TakesInput()) target->Send(m);
}

void InjectMouseLeave() { SendLeave(); }

void InjectKey(int virtualKey, bool down) {
  WindowState& s = WindowState::Get();
  if (down) s.keysDown.insert(virtualKey);
  else s.keysDown.erase(virtualKey);
  // A key taken by the menu sends neither KeyDown nor Char; its release still sends KeyUp.
  if (down && IsMenuKey(virtualKey) && TakenByMenu(virtualKey)) return;
  WindowMessage m;
  m.type = down ? WindowMsg::KeyDown : WindowMsg::KeyUp;
  m.virtualKey = virtualKey;
  SendToFocus(m);
  const char32_t c = down ? CharacterOfKey(virtualKey) : 0;
  if (c) {
    WindowMessage ch;
    ch.type = WindowMsg::Char;
    ch.character = c;
    // The focus is looked up anew, so if the KeyDown handler moved it, the character goes to the
    // new focus window.
    SendToFocus(ch);
  }
}

void InjectText(std::string_view utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = s[i];
    // The lead byte gives the sequence length. A byte that starts no sequence, or a sequence cut
    // off by the end of the text, is sent as a single character with the byte's value.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > utf8.size()) n = 1;
    if (n > 1) {
      // Keeps the lead byte's payload bits, then adds six per following byte: C3 A9 gives 3, then
      // 3 << 6 | 0x29 = 0xE9.
      c &= 0x3fu >> (n - 1);
      for (size_t k = 1; k < n; ++k) c = c << 6 | (s[i + k] & 0x3f);
    }
    i += n;
    WindowMessage m;
    m.type = WindowMsg::Char;
    m.character = c;
    SendToFocus(m);
  }
}

void InjectFileDrop(Window& window, int x, int y, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  WindowMessage m;
  m.type = WindowMsg::FileDrop;
  m.x = x;
  m.y = y;
  Window* target = WindowState::WindowAt(window, m.x, m.y);
  // Climbs to the nearest ancestor that accepts files, adding each window's offset so the point
  // stays right in the parent's coordinates. The climb can pass the given window; with no taker
  // the drop is ignored.
  while (target && !target->AcceptsFiles()) {
    m.x += target->RectInParent().left;
    m.y += target->RectInParent().top;
    target = target->Parent();
  }
  if (!target || !target->TakesInput()) return;
  // A view into the caller's string, so a handler that needs the path later must copy it.
  m.path = paths.front();
  target->Send(m);
}

}  // namespace platform
