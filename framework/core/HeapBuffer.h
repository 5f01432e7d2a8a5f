#pragma once
// The growable heap block beneath the framework's strings, lists and state streams. One owner,
// never shared; the owner's destructor frees the storage. Growth that cannot be met leaves the
// buffer exactly as it was: callers that must know compare Size() with what they asked for.
#include <cstddef>

class HeapBuffer {
 public:
  explicit HeapBuffer(int granularity = 4096) noexcept;
  ~HeapBuffer();
  HeapBuffer(const HeapBuffer&) = delete;
  HeapBuffer& operator=(const HeapBuffer&) = delete;
  HeapBuffer(HeapBuffer&& other) noexcept;  // takes the storage; the other is left empty

  // Sets the used size to newSize (negative counts as 0) and returns Data(). Storage grows by at
  // least half the new size; with allowShrink it is given back only below a lazy threshold, so a
  // buffer refilled every block keeps its storage.
  void* Resize(int newSize, bool allowShrink) noexcept;
  // The data, or null while the used size is 0 (even when storage is kept).
  void* Data() const noexcept { return mUsed > 0 ? mData : nullptr; }
  // Takes the other's used bytes; when that size cannot be reached the buffer becomes empty.
  HeapBuffer& CopyFrom(const HeapBuffer& other) noexcept;
  // Trades storage with the other buffer; nothing is copied or allocated.
  void Swap(HeapBuffer& other) noexcept;

  int Size() const noexcept { return mUsed; }
  int Allocated() const noexcept { return mAllocated; }
  int Granularity() const noexcept { return mGranularity; }

  // Test seam: the largest block one allocation on the calling thread may have (0: no limit).
  // A larger request fails as an exhausted heap would.
  static void SetAllocationLimit(size_t maxBytes) noexcept;

 private:
  int AllocationFor(int newSize) const noexcept;  // -1 when it would not fit an int32

  unsigned char* mData = nullptr;
  int mGranularity;
  int mAllocated = 0;
  int mUsed = 0;
};
