#pragma once
// Messages that the window system delivers to a window's message procedure.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/graphics/Rect.h"

namespace platform {

class Window;

enum class WindowMsg {
  Create,       // first message, after the window has its user data
  Destroy,      // last message; children have had theirs
  Close,        // a request to close
  Paint,        // updateRects hold the areas to draw, apart, update their bounding box; valid again once sent
  Timer,        // timerId
  MouseMove,
  ButtonDown,   // button
  ButtonUp,
  DoubleClick,  // left button only
  Wheel,        // x, y in screen coordinates; wheelDelta 120 per notch
  MouseHover,   // the pointer rested, after hover tracking was asked for
  MouseLeave,   // the pointer left, after leave tracking was asked for
  KeyDown,      // virtualKey (Windows numbering: 13 Enter, 27 Escape, 32 space, 37..40 arrows, '0'..'9', 'A'..'Z')
  KeyUp,
  Char,         // character (a code point; 8 backspace)
  FileDrop,     // path of the first file; x, y
  FocusIn,
  FocusOut,
  EntryNotify,  // to the parent of a text entry: entryEvent, controlId
  MenuKey,      // to the top-level window of the focus, before the focus hears the key: F10 (virtualKey
                // kKeyF10) or a letter or digit with Alt held (virtualKey 'A'..'Z', '0'..'9'); a window
                // with a menu returns nonzero to take the key, else the focus gets it as usual
};

enum class MouseButton { None, Left, Right, Middle };

enum class EntryEvent { FocusIn, FocusOut, Enter, Escape, Key };

// The buttons and modifier keys held when a mouse message was made.
struct MouseState {
  bool left = false;
  bool right = false;
  bool middle = false;
  bool shift = false;
  bool control = false;
};

struct WindowMessage {
  WindowMsg type = WindowMsg::Create;
  int x = 0;  // window coordinates (screen for Wheel)
  int y = 0;
  MouseButton button = MouseButton::None;
  MouseState mouse;
  int wheelDelta = 0;
  int virtualKey = 0;
  char32_t character = 0;
  int timerId = 0;
  Rect update;
  std::span<const Rect> updateRects;  // for the message's own time
  std::string_view path;
  EntryEvent entryEvent = EntryEvent::Key;
  int controlId = 0;
};

// The procedure of a window. Return values are the procedure's own; DefaultWindowProc gives 0.
using MessageProc = intptr_t (*)(Window& window, const WindowMessage& message);

intptr_t DefaultWindowProc(Window& window, const WindowMessage& message);

// Virtual-key numbers the system itself uses.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyShift = 16;
inline constexpr int kKeyControl = 17;
inline constexpr int kKeyAlt = 18;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyF10 = 121;

}  // namespace platform
