/*
 * Turns bytes into Base64 text and back. The encoder checks its arguments and the room first, then
 * packs three bytes into four characters and pads a remainder of one or two. The decoder shifts in
 * 6 bits per character and emits a byte whenever 8 are held, keeping no state between calls.
 */
#include "framework/core/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

bool Base64Encode(const uint8_t* bytes, int count, char* out, int capacity) noexcept {
  if (!out || capacity <= 0) return false;
  out[0] = '\0';
  // The limit on count keeps Base64EncodedLength within int: the largest count let through,
  // 1610612733, encodes to 2147483644 characters.
  if (count < 0 || (count > 0 && !bytes) || count > (0x7fffffff - 3) / 4 * 3) return false;
  if (Base64EncodedLength(count) >= capacity) return false;
  char* o = out;
  int i = 0;
  for (; i + 3 <= count; i += 3) {
    const uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) *o++ = kAlphabet[(group >> shift) & 63];
  }
  if (count - i == 2) {
    const uint32_t group = uint32_t(bytes[i]) << 8 | bytes[i + 1];
    *o++ = kAlphabet[group >> 10];
    *o++ = kAlphabet[(group >> 4) & 63];
    *o++ = kAlphabet[(group & 15) << 2];
    *o++ = '=';
  } else if (count - i == 1) {
    *o++ = kAlphabet[bytes[i] >> 2];
    *o++ = kAlphabet[(bytes[i] & 3) << 4];
    *o++ = '=';
    *o++ = '=';
  }
  *o = '\0';
  return true;
}

int Base64Decode(const char* text, uint8_t* out, int capacity) noexcept {
  if (!text) return 0;
  int written = 0;
  uint32_t bits = 0;
  int held = 0;
  for (int sextet; (sextet = SextetOf(*text)) >= 0; ++text) {
    bits = (bits << 6 | uint32_t(sextet)) & 0xfff;  // never more than 12 bits are waiting
    held += 6;
    // "TW" gives 19 and 22, so 12 bits holding 1238: the top 8 make 77 ('M') and 4 stay held.
    if (held >= 8) {
      held -= 8;
      if (out && written < capacity) out[written++] = uint8_t(bits >> held);
    }
  }
  return written;
}
