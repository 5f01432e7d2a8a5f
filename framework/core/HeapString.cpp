/*
 * Keeps a NUL-terminated text in one heap buffer and edits it in place. Set and InsertAt, which
 * Append hands its work to, grow the buffer through GrowTo, move the bytes, write the terminator
 * and cut the used size last, so that a longer old text stays readable while bytes are copied out
 * of it. SetFormatted prints into a separate buffer first. Growth that fails returns before the
 * text is touched.
 */
#include "framework/core/HeapString.h"

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "framework/core/SplitPath.h"

HeapString::HeapString() noexcept = default;

HeapString::HeapString(const char* text) noexcept { Set(text); }

HeapString::HeapString(const HeapString* other) noexcept { Set(other ? other->Get() : nullptr); }

const char* HeapString::Get() const noexcept {
  const char* text = Chars();
  return text ? text : "";
}

// Used size 1 is the terminator alone, unlike size 0, which means never set. If even that byte
// cannot be had, Chars() is null and nothing is written; callers test Size() == 1 for success.
void HeapString::MakeEmpty() noexcept {
  if (mBuffer.Size() != 1) mBuffer.Resize(1, false);
  if (char* text = Chars()) text[0] = '\0';
}

bool HeapString::GrowTo(int size, const char** source) noexcept {
  if (mBuffer.Size() >= size) return true;
  const char* old = Chars();
  const int oldSize = mBuffer.Size();
  ptrdiff_t offset = -1;
  // The offset has to be taken before Resize, which may move the storage and leave *source
  // dangling. A source outside the old text keeps offset -1 and is left as it is.
  if (source && *source && old && *source >= old && *source < old + oldSize) offset = *source - old;
  mBuffer.Resize(size, false);
  if (mBuffer.Size() != size) return false;
  if (offset >= 0) *source = Chars() + offset;
  return true;
}

bool HeapString::Set(const char* text, int maxLen) noexcept {
  size_t n = 0;
  if (text) n = maxLen <= 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(maxLen));
  if (n == 0) {
    MakeEmpty();
    return mBuffer.Size() == 1;
  }
  // The terminator needs one more byte, and length + 1 must still fit an int.
  if (n >= INT_MAX) return false;
  const int length = static_cast<int>(n);
  const int oldSize = mBuffer.Size();
  if (!GrowTo(length + 1, &text)) return false;
  std::memmove(Chars(), text, n);
  Chars()[length] = '\0';
  // Shrinking waits until after the copy. Setting "abcdef" to its own text from index 2 needs size
  // 5 of 7, yet reads bytes 2 to 5, the last of which lies beyond the new size.
  if (oldSize > length + 1) mBuffer.Resize(length + 1, false);
  return true;
}

bool HeapString::Append(const char* text, int maxLen) noexcept {
  size_t n = 0;
  if (text) n = maxLen <= 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(maxLen));
  if (n >= INT_MAX) return false;
  return InsertAt(GetLength(), text, static_cast<int>(n), 0);
}

bool HeapString::InsertAt(int pos, const char* text, int len, int tailLen) noexcept {
  // With a position or a tail given, an empty insertion leaves the text alone, so appending "" to
  // "abc" changes nothing.
  if (len == 0) {
    if (tailLen != 0 || pos != 0) return true;
    MakeEmpty();
    return mBuffer.Size() == 1;
  }
  // Only text that exists can be kept behind the insertion, and nothing is written past its end.
  const int length = GetLength();
  if (len < 0 || pos < 0 || tailLen < 0 || pos > length) return false;
  if (tailLen > length - pos) tailLen = length - pos;
  // Summed in 64 bits, since three large ints could overflow before the range check.
  const int64_t required = int64_t{pos} + len + tailLen + 1;
  if (required > INT_MAX) return false;
  const int size = static_cast<int>(required);
  const int oldSize = mBuffer.Size();
  if (!GrowTo(size, &text)) return false;
  char* chars = Chars();
  // The tail moves before the new text is written over its old place. On "abcdef" with pos 2,
  // "XY", len 2 and tailLen 3, size is 8, "cde" moves to index 4 and the result is "abXYcde".
  std::memmove(chars + pos + len, chars + pos, static_cast<size_t>(tailLen));
  if (text) std::memmove(chars + pos, text, static_cast<size_t>(len));
  chars[size - 1] = '\0';
  if (oldSize > size) mBuffer.Resize(size, false);
  return true;
}

const char* HeapString::SetFormatted(int maxLen, const char* format, ...) noexcept {
  if (maxLen < 0) maxLen = 0;
  // Lowered by one so that maxLen + 1, the size with the terminator, does not overflow.
  if (maxLen == INT_MAX) --maxLen;
  // Formatting goes through a buffer of its own: the arguments may be this very text, which
  // growing could move and which vsnprintf must not write over while reading it.
  HeapBuffer formatted(128);
  auto* chars = static_cast<char*>(formatted.Resize(maxLen + 1, false));
  if (formatted.Size() != maxLen + 1) return Get();
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(chars, static_cast<size_t>(maxLen) + 1, format, args);
  va_end(args);
  // vsnprintf returns the length the whole text would have had. With maxLen 5, "abcdefg" returns 7
  // and is cut to the 5 characters written.
  if (length < 0 || length >= maxLen) {
    length = chars[0] != '\0' ? maxLen : 0;
    chars[length] = '\0';
  }
  mBuffer.Resize(length + 1, false);
  if (mBuffer.Size() != length + 1) return Get();
  std::memcpy(Chars(), chars, static_cast<size_t>(length) + 1);
  return Get();
}

void HeapString::ShortenWithEllipsis(int minLen, int maxLen) noexcept {
  if (maxLen < 4 || mBuffer.Size() == 0 || GetLength() <= maxLen) return;
  if (minLen < 0) minLen = 0;
  char* chars = Chars();
  // The three dots and the terminator take 4 bytes from cut on. With maxLen 10, "Grand Piano Soft"
  // starts looking at index 6 and finds the blank at 5, giving "Grand..."; with minLen 6 no blank
  // is found and the cut stays at 6.
  int cut = maxLen - 4;
  for (int i = maxLen - 4; i >= minLen; --i) {
    if (chars[i] == ' ') {
      cut = i;
      break;
    }
  }
  std::memcpy(chars + cut, "...", 4);
  mBuffer.Resize(cut + 4, false);
}

// The result points into this text, so an edit that moves the storage leaves it dangling.
const char* HeapString::FilePart() const noexcept {
  const char* text = Get();
  return text + SplitPathParts(text).folder.size();
}

bool HeapString::RemoveExtension() noexcept {
  const char* text = Get();
  for (int i = GetLength() - 1; i >= 0; --i) {
    if (text[i] == '/' || text[i] == '\\') return false;
    // A dot at index 0 needs its own case: Set(text, 0) would mean the whole text and remove
    // nothing.
    if (text[i] == '.') return i > 0 ? Set(text, i) : Set("");
  }
  return false;
}
