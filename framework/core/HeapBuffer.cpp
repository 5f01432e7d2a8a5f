/*
 * Manages a resizable byte block with spare room, so that small changes of size need no new
 * allocation. Resize asks AllocationFor how much to allocate and gets it through two helpers that
 * respect a per-thread limit on each request. When memory is refused, the old block and size stay,
 * so a caller must compare the size afterwards, as CopyFrom does.
 */
#include "framework/core/HeapBuffer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The heap's own bookkeeping per block: allocations of page granularity leave room for it so
// that block and overhead fill whole 4 KiB pages.
constexpr int64_t kHeapOverhead = 96;
constexpr int64_t kPage = 4096;
constexpr int64_t kMaxHeadroom = 4194304;

thread_local size_t tAllocationLimit = 0;

bool Allowed(size_t bytes) { return tAllocationLimit == 0 || bytes <= tAllocationLimit; }

void* Reallocate(void* block, size_t bytes) { return Allowed(bytes) ? std::realloc(block, bytes) : nullptr; }
void* Allocate(size_t bytes) { return Allowed(bytes) ? std::malloc(bytes) : nullptr; }

}  // namespace

HeapBuffer::HeapBuffer(int granularity) noexcept : mGranularity(std::max(1, granularity)) {}

HeapBuffer::HeapBuffer(HeapBuffer&& other) noexcept
    : mData(other.mData), mGranularity(other.mGranularity), mAllocated(other.mAllocated), mUsed(other.mUsed) {
  // The source must let go of the block, or both destructors would free it.
  other.mData = nullptr;
  other.mAllocated = other.mUsed = 0;
}

HeapBuffer::~HeapBuffer() { std::free(mData); }

void HeapBuffer::SetAllocationLimit(size_t maxBytes) noexcept { tAllocationLimit = maxBytes; }

int HeapBuffer::AllocationFor(int newSize) const noexcept {
  if (newSize < 1) return 0;
  int64_t headroom = std::max<int64_t>(newSize / 2, mGranularity);
  int64_t allocation;
  if (mGranularity < kPage) {
    allocation = newSize + headroom;
  } else {
    // At least one whole page of headroom makes up for the rounding down below: 10000 bytes at
    // granularity 4096 get 4096 more, and 14192 / 4096 = 3 pages less 96 leave 12192.
    headroom = std::clamp(headroom / kPage * kPage, kPage, kMaxHeadroom);
    allocation = (newSize + headroom + kHeapOverhead) / kPage * kPage - kHeapOverhead;
  }
  return allocation > INT_MAX ? -1 : static_cast<int>(allocation);
}

void* HeapBuffer::Resize(int newSize, bool allowShrink) noexcept {
  newSize = std::max(newSize, 0);
  if (newSize == mUsed) return Data();
  int threshold = 0;
  // Shrinking waits until the size falls well below the block: with 8000 allocated and granularity
  // 100, under 4000. The minimum of 1 lets size 0 free even a small block.
  if (allowShrink && newSize < mUsed) threshold = std::max(1, std::min(mAllocated - 4 * mGranularity, mAllocated / 2));
  if (newSize > mAllocated || newSize < threshold) {
    const int allocation = AllocationFor(newSize);
    if (allocation < 0) return Data();
    if (allocation != mAllocated) {
      if (allocation == 0) {
        std::free(mData);
        mData = nullptr;
        mAllocated = mUsed = 0;
        return nullptr;
      }
      auto* block = static_cast<unsigned char*>(Reallocate(mData, static_cast<size_t>(allocation)));
      if (!block) {
        // A failed realloc leaves the old block valid, so its contents can still be copied into a
        // fresh one.
        block = static_cast<unsigned char*>(Allocate(static_cast<size_t>(allocation)));
        if (!block) return Data();
        if (mData) std::memcpy(block, mData, static_cast<size_t>(std::min(mUsed, newSize)));
        std::free(mData);
      }
      mData = block;
      mAllocated = allocation;
    }
  }
  mUsed = newSize;
  return Data();
}

void HeapBuffer::Swap(HeapBuffer& other) noexcept {
  std::swap(mData, other.mData);
  std::swap(mGranularity, other.mGranularity);
  std::swap(mAllocated, other.mAllocated);
  std::swap(mUsed, other.mUsed);
}

HeapBuffer& HeapBuffer::CopyFrom(const HeapBuffer& other) noexcept {
  if (&other == this) return *this;
  Resize(other.mUsed, true);
  // A copy that could not get its memory ends up empty rather than holding stale bytes.
  if (mUsed != other.mUsed) {
    Resize(0, true);
  } else if (mUsed > 0) {
    std::memcpy(mData, other.mData, static_cast<size_t>(mUsed));
  }
  return *this;
}
