#pragma once
// A list of 32-bit integers in a HeapBuffer, appended at the end; an editor keeps the control
// indices of its show-and-hide groups in such lists.
#include <cstdint>

#include "framework/core/HeapBuffer.h"

class IntList {
 public:
  IntList() noexcept = default;
  IntList(const IntList&) = delete;
  IntList& operator=(const IntList&) = delete;

  // False, the list unchanged, when it could not grow.
  bool Append(int32_t value) noexcept;
  int Count() const noexcept { return mBuffer.Size() / static_cast<int>(sizeof(int32_t)); }
  // The value at index; fallback outside the list.
  int32_t At(int index, int32_t fallback = -1) const noexcept {
    return index >= 0 && index < Count() ? Items()[index] : fallback;
  }
  const int32_t* begin() const noexcept { return Items(); }
  const int32_t* end() const noexcept { return Items() + Count(); }
  void Clear() noexcept { mBuffer.Resize(0, true); }

 private:
  const int32_t* Items() const noexcept { return static_cast<const int32_t*>(mBuffer.Data()); }

  HeapBuffer mBuffer{256};
};
