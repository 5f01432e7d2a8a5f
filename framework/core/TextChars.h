#pragma once
// Small character and byte helpers of the text and file code.
#include <cstdint>

// Tab, line feed, carriage return and blank; no other character.
constexpr bool IsSpaceChar(char c) noexcept { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// 'A' to 'Z' as 'a' to 'z', whatever the locale; every other character as it is.
constexpr char LowerAsciiChar(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr uint32_t SwapBytes32(uint32_t value) noexcept {
  return value >> 24 | (value >> 8 & 0xFF00u) | (value << 8 & 0xFF0000u) | value << 24;
}
