#pragma once
// Mouse buttons and modifier keys of a mouse event, one byte each.
#include <cstdint>

#include "platform/graphics/WindowMessage.h"

struct IMouseKeys {
  uint8_t L = 0;  // left button
  uint8_t R = 0;  // right button
  uint8_t S = 0;  // shift
  uint8_t C = 0;  // control
  uint8_t A = 0;  // alt
  uint8_t W = 0;  // set only for wheel events

  IMouseKeys() noexcept = default;
  IMouseKeys(bool l, bool r, bool s, bool c, bool a, bool w = false) noexcept : L(l), R(r), S(s), C(c), A(a), W(w) {}
  // The first five from a mouse message and the alt key's state; wheel clear.
  static IMouseKeys FromMouse(const platform::MouseState& m, bool alt) noexcept {
    return {m.left, m.right, m.shift, m.control, alt};
  }
};
