#pragma once
// Base64 text of RFC 4648 (standard alphabet, '=' padding), as the preset source lines carry
// preset chunks.
#include <cstdint>

// The characters the encoding of count bytes takes, without the terminator.
constexpr int Base64EncodedLength(int count) noexcept { return count > 0 ? (count + 2) / 3 * 4 : 0; }
// Writes the encoding of count bytes and a terminating NUL into out, which holds capacity
// characters. False, with out holding the empty text (when it holds anything), when the
// encoding and its terminator do not fit or the arguments are unusable.
bool Base64Encode(const uint8_t* bytes, int count, char* out, int capacity) noexcept;
// Decodes text up to its first character outside the alphabet (the padding, a line end, the
// terminator) into at most capacity bytes of out; the rest of the input is still read, and
// further bytes are dropped. Returns the number of bytes written.
int Base64Decode(const char* text, uint8_t* out, int capacity) noexcept;
