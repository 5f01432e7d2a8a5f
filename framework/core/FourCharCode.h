#pragma once
// Four-character identifiers (unique and maker ids) as the 32-bit codes hosts compare:
// FourCharCode("Qnfd") has 'Q' in the top byte.
#include <cstdint>

constexpr int32_t FourCharCode(const char (&code)[5]) noexcept {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                              static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}
