#pragma once
// The key numbers controls receive.

enum IKeyCode {
  KEY_SPACE = 0,
  KEY_UPARROW = 1,
  KEY_DOWNARROW = 2,
  KEY_LEFTARROW = 3,
  KEY_RIGHTARROW = 4,
  KEY_DIGIT_0 = 5,   // to KEY_DIGIT_0 + 9
  KEY_ALPHA_A = 15,  // to KEY_ALPHA_A + 25
  KEY_NONE = -1,
};

// The key number of a Windows virtual-key code, or KEY_NONE for a key controls do not get.
constexpr int KeyCodeFromVirtualKey(int vk) noexcept {
  switch (vk) {
    case 32: return KEY_SPACE;
    case 38: return KEY_UPARROW;
    case 40: return KEY_DOWNARROW;
    case 37: return KEY_LEFTARROW;
    case 39: return KEY_RIGHTARROW;
    default:
      if (vk >= '0' && vk <= '9') return KEY_DIGIT_0 + (vk - '0');
      if (vk >= 'A' && vk <= 'Z') return KEY_ALPHA_A + (vk - 'A');
      return KEY_NONE;
  }
}
