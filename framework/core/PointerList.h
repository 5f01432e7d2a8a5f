#pragma once
// A list of object pointers in a HeapBuffer of granularity 4096. The list does not own the
// objects: its owner deletes them (DeleteAll does it last first) before the list goes.
#include "framework/core/HeapBuffer.h"

class PointerList {
 public:
  PointerList() noexcept = default;
  PointerList(const PointerList&) = delete;
  PointerList& operator=(const PointerList&) = delete;

  // Both return the item, or null (the list unchanged) when it could not grow.
  void* Append(void* item) noexcept;
  void* InsertAt(int index, void* item) noexcept;  // index clamped to [0, count]
  void* ItemAt(int index) const noexcept;          // null outside the list
  // Takes the item out, the later ones moving up; returns it (null outside the list).
  void* RemoveAt(int index) noexcept;
  int Count() const noexcept { return mBuffer.Size() / static_cast<int>(sizeof(void*)); }
  void Clear() noexcept { mBuffer.Resize(0, true); }

  template <class T>
  T* At(int index) const noexcept {
    return static_cast<T*>(ItemAt(index));
  }
  template <class T>
  void DeleteAll() noexcept {
    for (int i = Count() - 1; i >= 0; --i) delete At<T>(i);
    Clear();
  }

 private:
  void** Items() const noexcept { return static_cast<void**>(mBuffer.Data()); }

  HeapBuffer mBuffer{4096};
};
