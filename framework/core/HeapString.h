#pragma once
// The framework's text: a NUL-terminated string in a HeapBuffer of granularity 128. Once set,
// its used size is the length plus one; a string never set has used size 0 and reads as "".
// Edits that cannot grow the storage leave the text unchanged and return false.
#include "framework/core/HeapBuffer.h"

class HeapString {
 public:
  HeapString() noexcept;
  explicit HeapString(const char* text) noexcept;
  explicit HeapString(const HeapString* other) noexcept;  // the other's text; "" for null
  HeapString(const HeapString&) = delete;
  HeapString& operator=(const HeapString&) = delete;
  HeapString(HeapString&& other) noexcept = default;

  // At most maxLen characters of text (all of it when maxLen <= 0); null or "" gives "".
  // text may point into this string's own text.
  bool Set(const char* text, int maxLen = 0) noexcept;
  bool Append(const char* text, int maxLen = 0) noexcept;
  // Writes len bytes of text at pos (a null text keeps the bytes there), keeps the tailLen bytes
  // that stood at pos behind them and ends the string there. len 0 at pos 0 with no tail empties it.
  bool InsertAt(int pos, const char* text, int len, int tailLen) noexcept;
  // printf into at most maxLen characters; returns the text (unchanged when storage fails).
  const char* SetFormatted(int maxLen, const char* format, ...) noexcept __attribute__((format(printf, 3, 4)));
  // Cuts a text longer than maxLen to at most maxLen - 1 characters ending in "...", at the last
  // blank between minLen and maxLen - 4 when there is one.
  void ShortenWithEllipsis(int minLen, int maxLen) noexcept;

  // Cuts a file name's extension, from its last dot on; false, the text unchanged, when the
  // last path component (a slash or a backslash separates them) has no dot.
  bool RemoveExtension() noexcept;

  const char* Get() const noexcept;
  // The file name in the text: just after its last '/' or '\\', or the whole text without one.
  const char* FilePart() const noexcept;
  int GetLength() const noexcept { return mBuffer.Size() > 0 ? mBuffer.Size() - 1 : 0; }
  int Size() const noexcept { return mBuffer.Size(); }

 private:
  char* Chars() const noexcept { return static_cast<char*>(mBuffer.Data()); }
  // Grows the used size to at least size without shrinking; a source inside the old storage is
  // followed to its place in the new one. False when the size cannot be reached.
  bool GrowTo(int size, const char** source) noexcept;
  void MakeEmpty() noexcept;

  HeapBuffer mBuffer{128};
};
