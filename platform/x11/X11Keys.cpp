/*
 * Translates raw X input into the values the rest of the back end works with: key symbols into
 * virtual keys and typed characters, and a dropped list of addresses into file paths. The
 * functions keep no state and do not call each other, so one key press can be looked up both as a
 * key and as a character. The menu and message box loops compare the virtual keys with their own
 * constants, so the numbers here must stay in step with those.
 */
#include <cstdlib>

#include "platform/graphics/WindowMessage.h"
#include "platform/x11/X11Internal.h"

namespace platform {

int VirtualKeyOf(uint32_t keysym) {
  // Both cases of a letter give the upper-case code, so 'a' and 'A' are both 65.
  if (keysym >= 'a' && keysym <= 'z') return int(keysym - 'a' + 'A');
  if ((keysym >= 'A' && keysym <= 'Z') || (keysym >= '0' && keysym <= '9') || keysym == ' ') return int(keysym);
  // Keypad 5, 0xffb5, gives 101.
  if (keysym >= 0xffb0 && keysym <= 0xffb9) return int(keysym - 0xffb0 + 96);  // keypad digits
  // F5, 0xffc2, gives 112 + 4 = 116.
  if (keysym >= 0xffbe && keysym <= 0xffc9) return int(keysym - 0xffbe + 112);  // F1..F12
  switch (keysym) {
    case 0xff08: return kKeyBackspace;
    case 0xff09: return 9;  // Tab
    case 0xff0d:
    case 0xff8d: return kKeyEnter;
    case 0xff1b: return kKeyEscape;
    // Left and right modifiers share one virtual key, as the main and keypad Enter do above.
    case 0xffe1:
    case 0xffe2: return kKeyShift;
    case 0xffe3:
    case 0xffe4: return kKeyControl;
    case 0xffe9:
    case 0xffea: return kKeyAlt;
    case 0xff50: return 36;  // Home
    case 0xff51: return 37;  // arrows
    case 0xff52: return 38;
    case 0xff53: return 39;
    case 0xff54: return 40;
    case 0xff55: return 33;  // Page Up
    case 0xff56: return 34;
    case 0xff57: return 35;  // End
    case 0xff63: return 45;  // Insert
    case 0xffff: return 46;  // Delete
    case 0xffab: return 107;  // keypad + - .
    case 0xffad: return 109;
    case 0xffae: return 110;
    default: return 0;
  }
}

char32_t CharacterOfKeysym(uint32_t keysym) {
  // In these two ranges the keysym equals the Latin-1 code, which is also the Unicode code point;
  // the control codes between them are left out.
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) return char32_t(keysym);
  // Keysyms with 0x01 in the top byte carry a Unicode code point in the rest: 0x010020ac gives
  // U+20AC.
  if ((keysym & 0xff000000u) == 0x01000000u) return char32_t(keysym & 0x00ffffffu);
  if (keysym >= 0xffb0 && keysym <= 0xffb9) return char32_t('0' + keysym - 0xffb0);
  switch (keysym) {
    case 0xffab: return '+';
    case 0xffad: return '-';
    case 0xffae: return '.';
    default: return 0;
  }
}

std::vector<std::string> ParseUriList(const std::string& list) {
  std::vector<std::string> paths;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(start, end - start);
    // Advanced before the checks below, so each continue moves on to the next line.
    start = end + 1;
    // Lines of this format end in CR LF; the split at LF leaves the CR behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    constexpr const char* kScheme = "file://";
    if (line.compare(0, 7, kScheme) != 0) continue;
    size_t slash = line.find('/', 7);  // past the host name, which may be empty
    if (slash == std::string::npos) continue;
    std::string path;
    for (size_t i = slash; i < line.size(); ++i) {
      // An escape needs two characters after the percent sign. One that does not parse, and %00,
      // stay as written, so no null byte enters the path. Each escape yields one byte, so "%C3%A9"
      // becomes a two-byte UTF-8 character.
      if (line[i] == '%' && i + 2 < line.size()) {
        const char hex[3] = {line[i + 1], line[i + 2], 0};
        char* stop = nullptr;
        const long v = std::strtol(hex, &stop, 16);
        if (stop == hex + 2 && v > 0) {
          path += char(v);
          i += 2;
          continue;
        }
      }
      path += line[i];
    }
    paths.push_back(path);
  }
  return paths;
}

}  // namespace platform
