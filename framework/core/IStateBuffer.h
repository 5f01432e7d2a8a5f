#pragma once
// The byte stream of state chunks and presets: a HeapBuffer of granularity 4096. Values are
// little-endian and unpadded: int32 as 4 bytes, double as 8 (IEEE 754), text as an int32 byte
// count and the bytes without terminator. Appends go to the end and either write everything or
// nothing; reads take an explicit byte position and never look past the used size.
#include <cstdint>

#include "framework/core/HeapBuffer.h"

class IStateBuffer : public HeapBuffer {
 public:
  IStateBuffer() noexcept : HeapBuffer(4096) {}

  bool AppendInt32(int32_t value) noexcept;  // true when the 4 bytes were appended
  int AppendDouble(double value) noexcept;   // the new size, unchanged on failure
  int AppendText(const char* text) noexcept;
  int AppendBuffer(const IStateBuffer& other) noexcept;
  int AppendBytes(const void* bytes, int count) noexcept;

  // pos + 4 (+ 8), or -1 when pos < 0 or the value would end past the used size; on -1 *out is
  // left as the caller set it.
  int ReadInt32(int pos, int32_t* out) const noexcept;
  int ReadDouble(int pos, double* out) const noexcept;
  int ReadBytes(int pos, void* out, int count) const noexcept;
};
