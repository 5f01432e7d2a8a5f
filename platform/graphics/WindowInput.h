#pragma once
// Input into the window system: a display back end calls these from its events, tests call
// them to inject input. Mouse positions are in the coordinates of the given window; the
// message goes to the window holding the capture, else to the deepest visible child under the
// point. Keys go to the focus window. The modifier and button state in each mouse message is
// the state these calls have built up.
#include <string_view>
#include <vector>
#include <string>

#include "platform/graphics/WindowMessage.h"

namespace platform {

void InjectMouseMove(Window& window, int x, int y);
void InjectButton(Window& window, MouseButton button, bool down, int x, int y);
void InjectDoubleClick(Window& window, int x, int y);
// delta in wheel units, 120 per notch.
void InjectWheel(Window& window, int x, int y, int delta);
void InjectMouseLeave();
// Key down or up by virtual-key number; a key down also sends Char for keys that type a
// character (letters as lower case unless Shift is down, digits, space, backspace).
void InjectKey(int virtualKey, bool down);
// Char messages to the focus window, one per code point.
void InjectText(std::string_view utf8);
void InjectFileDrop(Window& window, int x, int y, const std::vector<std::string>& paths);

}  // namespace platform
