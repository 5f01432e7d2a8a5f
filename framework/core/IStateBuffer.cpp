/*
 * Appends raw values to a growing byte buffer and reads them back by position. The int-returning
 * writers give the new size, or the old one when nothing was added. Readers return the position
 * after the item or -1, and a negative position fails in turn, so reads can be chained and checked
 * once. No type tags are stored, so reads must follow the order and widths of the writes.
 */
#include "framework/core/IStateBuffer.h"

#include <climits>
#include <cstring>

static_assert(sizeof(double) == 8 && sizeof(int32_t) == 4);

int IStateBuffer::AppendBytes(const void* bytes, int count) noexcept {
  const int size = Size();
  if (count <= 0) return size;
  // Subtracting avoids the overflow that size + count could cause.
  if (count > INT_MAX - size) return size;
  Resize(size + count, true);
  if (Size() != size + count) return size;
  std::memcpy(static_cast<unsigned char*>(Data()) + size, bytes, static_cast<size_t>(count));
  return Size();
}

bool IStateBuffer::AppendInt32(int32_t value) noexcept {
  const int size = Size();
  return AppendBytes(&value, 4) == size + 4;
}

int IStateBuffer::AppendDouble(double value) noexcept { return AppendBytes(&value, 8); }

// Stores a 4-byte length and then the characters without a terminator: "abc" adds 7 bytes. A null
// text is stored like an empty one.
int IStateBuffer::AppendText(const char* text) noexcept {
  const size_t length = text ? std::strlen(text) : 0;
  const int size = Size();
  if (length > static_cast<size_t>(INT_MAX - 4) || static_cast<int>(length) + 4 > INT_MAX - size) return size;
  const int32_t count = static_cast<int32_t>(length);
  // Count and bytes go in one growth, so a failure leaves neither behind.
  Resize(size + 4 + count, true);
  if (Size() != size + 4 + count) return size;
  auto* end = static_cast<unsigned char*>(Data()) + size;
  std::memcpy(end, &count, 4);
  if (count > 0) std::memcpy(end + 4, text, length);
  return Size();
}

int IStateBuffer::AppendBuffer(const IStateBuffer& other) noexcept {
  if (&other == this) {
    // Growing may move the bytes being copied: take them from their new place.
    const int size = Size();
    if (size == 0 || size > INT_MAX - size) return size;
    Resize(2 * size, true);
    if (Size() != 2 * size) return size;
    auto* data = static_cast<unsigned char*>(Data());
    // The two halves do not overlap, as memcpy requires.
    std::memcpy(data + size, data, static_cast<size_t>(size));
    return Size();
  }
  return AppendBytes(other.Data(), other.Size());
}

int IStateBuffer::ReadBytes(int pos, void* out, int count) const noexcept {
  // The 64-bit sum cannot wrap. In a buffer of 100 bytes, 4 bytes from position 98 would end at
  // 102, so the read fails and out stays untouched.
  if (pos < 0 || count < 0 || int64_t{pos} + count > Size()) return -1;
  if (count > 0) std::memcpy(out, static_cast<const unsigned char*>(Data()) + pos, static_cast<size_t>(count));
  return pos + count;
}

int IStateBuffer::ReadInt32(int pos, int32_t* out) const noexcept { return ReadBytes(pos, out, 4); }

int IStateBuffer::ReadDouble(int pos, double* out) const noexcept { return ReadBytes(pos, out, 8); }
