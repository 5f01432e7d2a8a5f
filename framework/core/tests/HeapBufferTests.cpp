/*
 * Pins how HeapBuffer manages its storage: how much it allocates for a size, when a smaller size
 * gives memory back, and what remains after a failed allocation. Size is the part in use and
 * Allocated the storage behind it, so the tests check them separately. AllocationLimit causes the
 * failures, and its scope decides which calls they hit.
 */
#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "framework/core/HeapBuffer.h"

namespace {

// Makes every allocation on this thread above limit fail while it lives.
struct AllocationLimit {
  explicit AllocationLimit(size_t limit) { HeapBuffer::SetAllocationLimit(limit); }
  // A limit of 0 means none. Without this reset the limit would outlive the test and make later
  // allocations fail.
  ~AllocationLimit() { HeapBuffer::SetAllocationLimit(0); }
};

TEST(HeapBuffer, GrowthFollowsGranularityAndPages) {
  struct Case {
    int granularity, newSize, allocated;
  } cases[] = {
      {4096, 8, 4000},
      {4096, 10000, 12192},
      {128, 100, 228},
      {128, 1000, 1500},
      {4096, 4000, 8096},
      {4096, 1 << 20, 1572768},
      {4096, 20000000, (20000000 + 4194304 + 96) / 4096 * 4096 - 96},  // headroom held at 4 MiB
  };
  // The headroom is half the new size, at least the granularity and at most 4 MiB. With
  // granularity 128, size 100 gives 100 + 128 = 228 and 1000 gives 1000 + 500 = 1500. With 4096
  // the sum plus 96 is rounded down to whole pages and 96 is taken off again: 10000 + 5000 + 96 =
  // 15096, three pages are 12288, and 12192 remain.
  for (const Case& c : cases) {
    HeapBuffer buffer(c.granularity);
    void* data = buffer.Resize(c.newSize, false);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(buffer.Size(), c.newSize);
    EXPECT_EQ(buffer.Allocated(), c.allocated) << c.granularity << " " << c.newSize;
  }
}

TEST(HeapBuffer, ShrinksOnlyBelowTheLazyThreshold) {
  // From an allocation of 12192 (granularity 4096) only a resize to 0 gives memory back.
  HeapBuffer buffer(4096);
  buffer.Resize(10000, false);
  void* data = buffer.Resize(1, true);
  EXPECT_EQ(buffer.Allocated(), 12192);
  EXPECT_EQ(buffer.Size(), 1);
  EXPECT_NE(data, nullptr);
  EXPECT_EQ(buffer.Resize(0, true), nullptr);
  EXPECT_EQ(buffer.Allocated(), 0);

  // Granularity 128: from 1500 bytes, a shrink below 750 reallocates to size + 128.
  HeapBuffer text(128);
  text.Resize(1000, false);
  // 800 is not below half of 1500, so the storage stays although shrinking is allowed.
  text.Resize(800, true);
  EXPECT_EQ(text.Allocated(), 1500);
  // 700 is below 750, so the storage is cut to the size plus half of it as headroom: 700 + 350 =
  // 1050.
  text.Resize(700, true);
  EXPECT_EQ(text.Allocated(), 1050);
  text.Resize(10, false);
  EXPECT_EQ(text.Allocated(), 1050) << "no shrink without allowShrink";
}

TEST(HeapBuffer, SameSizeAndZeroWithoutShrinkKeepStorage) {
  HeapBuffer buffer(4096);
  void* data = buffer.Resize(8, false);
  std::memset(data, 7, 8);
  EXPECT_EQ(buffer.Resize(8, true), data);
  // Null here means a size of 0, not that the storage is gone: 4000 bytes stay behind it.
  EXPECT_EQ(buffer.Resize(0, false), nullptr);
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.Allocated(), 4000);
  // The size is 0 already, so this counts as no change and keeps the storage even with shrinking
  // allowed. The next check relies on that to get the old address back.
  EXPECT_EQ(buffer.Resize(-5, true), nullptr) << "a negative size counts as 0";
  EXPECT_EQ(buffer.Resize(8, false), data) << "storage was kept";
}

TEST(HeapBuffer, FailedGrowthLeavesTheBufferAsItWas) {
  HeapBuffer buffer(128);
  auto* data = static_cast<unsigned char*>(buffer.Resize(100, false));
  std::memset(data, 0x5A, 100);
  {
    AllocationLimit limit(1000);
    // A failed growth returns the old pointer, not null, so a caller has to compare Size() with
    // what it asked for. Null comes back only where there was nothing before, as with the empty
    // buffer below.
    EXPECT_EQ(buffer.Resize(5000, false), data);
  }
  EXPECT_EQ(buffer.Size(), 100);
  EXPECT_EQ(buffer.Allocated(), 228);
  EXPECT_EQ(data[99], 0x5A);
  // A size whose headroom would not fit the int32 fields fails the same way, without overflow.
  EXPECT_EQ(buffer.Resize(INT_MAX - 10, false), data);
  EXPECT_EQ(buffer.Size(), 100);

  HeapBuffer empty(4096);
  {
    AllocationLimit limit(1);
    EXPECT_EQ(empty.Resize(8, false), nullptr);
  }
  EXPECT_EQ(empty.Size(), 0);
  EXPECT_EQ(empty.Allocated(), 0);
}

TEST(HeapBuffer, CopyFromTakesTheBytesOrEmpties) {
  HeapBuffer source(4096), target(4096);
  auto* bytes = static_cast<unsigned char*>(source.Resize(6000, false));
  // The bytes count up and wrap at 256, so a shifted or incomplete copy would not compare equal.
  for (int i = 0; i < 6000; ++i) bytes[i] = static_cast<unsigned char>(i);
  target.Resize(3, false);
  target.CopyFrom(source);
  ASSERT_EQ(target.Size(), 6000);
  EXPECT_EQ(std::memcmp(target.Data(), source.Data(), 6000), 0);

  HeapBuffer small(128);
  small.Resize(10, false);
  {
    AllocationLimit limit(1000);
    // Unlike a failed Resize, a failed copy gives up the old contents: the 10 bytes held before do
    // not survive.
    small.CopyFrom(source);
  }
  EXPECT_EQ(small.Size(), 0) << "a size that cannot be reached leaves an empty buffer";
  EXPECT_EQ(small.Data(), nullptr);
}

TEST(HeapBuffer, SwapTradesStorageWithoutAllocating) {
  HeapBuffer a(4096), b(128);
  // Marks the last byte of each buffer, so the checks after the swap cover the full length of
  // both.
  static_cast<unsigned char*>(a.Resize(6000, false))[5999] = 7;
  static_cast<unsigned char*>(b.Resize(3, false))[2] = 9;
  const void* storageA = a.Data();
  // From here on an allocation of more than one byte fails, so the contents can change places only
  // by trading the storage itself. The granularity goes with it.
  AllocationLimit limit(1);
  a.Swap(b);
  EXPECT_EQ(b.Data(), storageA);
  EXPECT_EQ(b.Size(), 6000);
  EXPECT_EQ(b.Granularity(), 4096);
  EXPECT_EQ(static_cast<const unsigned char*>(b.Data())[5999], 7);
  EXPECT_EQ(a.Size(), 3);
  EXPECT_EQ(a.Granularity(), 128);
  EXPECT_EQ(static_cast<const unsigned char*>(a.Data())[2], 9);
}

}  // namespace
