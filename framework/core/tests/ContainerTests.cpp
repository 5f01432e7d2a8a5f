/*
 * Checks an integer list, a pointer list and a byte buffer for order, bounds and what remains
 * after a failed growth. AllocationLimit brings that failure about once a container has been
 * filled. The buffer's appends, apart from the one for 32-bit integers, return the size reached,
 * and its reads return the position after the value or -1, so one read's result is the next one's
 * position.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/IStateBuffer.h"
#include "framework/core/IntList.h"
#include "framework/core/PointerList.h"

namespace {

// Being a scope object, it lifts the limit even when an ASSERT leaves the test early, so later
// tests can still allocate.
struct AllocationLimit {
  explicit AllocationLimit(size_t limit) { HeapBuffer::SetAllocationLimit(limit); }
  ~AllocationLimit() { HeapBuffer::SetAllocationLimit(0); }
};

// Copies only the used bytes, and gives an empty vector when the buffer has no data pointer.
std::vector<unsigned char> Bytes(const IStateBuffer& b) {
  const auto* p = static_cast<const unsigned char*>(b.Data());
  return p ? std::vector<unsigned char>(p, p + b.Size()) : std::vector<unsigned char>();
}

// Only the addresses matter: they are distinct pointers for the lists to hold, and the values are
// not read.
int gItems[8];

// Values stay in append order across growth; outside the list At gives the fallback; a list that
// cannot grow stays as it was.
TEST(IntList, AppendsInOrderAndKeepsItselfWhenItCannotGrow) {
  IntList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.begin(), list.end());
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(list.Append(3 * i));
  ASSERT_EQ(list.Count(), 1000);
  int expected = 0;
  for (int32_t v : list) EXPECT_EQ(v, 3 * expected++);
  EXPECT_EQ(list.At(999), 2997);
  // Without a second argument the fallback is -1; the next line passes its own, 7.
  EXPECT_EQ(list.At(1000), -1);
  EXPECT_EQ(list.At(-1, 7), 7);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  IntList small;
  ASSERT_TRUE(small.Append(1));
  {
    AllocationLimit limit(16);
    // Starts at 1 for the value already in the list. The bound of 10000 ends the loop should the
    // limit never take hold, and the check below then reports it.
    int appended = 1;
    while (small.Append(2) && appended < 10000) ++appended;
    EXPECT_LT(appended, 10000);
    EXPECT_EQ(small.Count(), appended);
  }
  EXPECT_EQ(small.At(0), 1);
}

TEST(PointerList, InsertClampsAndItemAtBounds) {
  PointerList list;
  EXPECT_EQ(list.ItemAt(0), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Append(&gItems[i]), &gItems[i]);
  struct Case {
    int index;
    int* item;
    int landsAt;
  } cases[] = {{99, &gItems[3], 3}, {-5, &gItems[4], 0}, {2, &gItems[5], 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(list.InsertAt(c.index, c.item), c.item);
    EXPECT_EQ(list.ItemAt(c.landsAt), c.item) << c.index;
  }
  const int* expected[] = {&gItems[4], &gItems[0], &gItems[5], &gItems[1], &gItems[2], &gItems[3]};
  ASSERT_EQ(list.Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list.At<int>(i), expected[i]) << i;
  EXPECT_EQ(list.ItemAt(6), nullptr);
  EXPECT_EQ(list.ItemAt(-1), nullptr);
}

TEST(PointerList, FailedGrowthReturnsNullAndKeepsTheList) {
  PointerList list;
  // 4000 bytes hold 500 pointers; the 501st needs a new block.
  for (int i = 0; i < 500; ++i) ASSERT_NE(list.Append(&gItems[i % 8]), nullptr);
  AllocationLimit limit(4000);
  EXPECT_EQ(list.Append(&gItems[1]), nullptr);
  // An insert at the front has to move every item, so it must fail before it moves any; the first
  // item is checked below.
  EXPECT_EQ(list.InsertAt(0, &gItems[2]), nullptr);
  EXPECT_EQ(list.Count(), 500);
  EXPECT_EQ(list.ItemAt(0), &gItems[0]);
}

TEST(PointerList, DeleteAllDeletesLastFirst) {
  // Static because a local class cannot use its function's automatic variables.
  static std::vector<int> order;
  struct Item {
    int id;
    ~Item() { order.push_back(id); }
  };
  PointerList list;
  for (int i = 0; i < 3; ++i) list.Append(new Item{i});
  // The list holds untyped pointers, so the caller names the type whose destructor is to run.
  list.DeleteAll<Item>();
  EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(list.Count(), 0);
}

TEST(IStateBuffer, AppendsWriteLittleEndianUnpadded) {
  IStateBuffer b;
  EXPECT_TRUE(b.AppendInt32(0x01020304));
  // A text is a 4-byte length and its characters with no terminator: 4 + 4 + 3 = 11. The empty
  // text adds just its length, 15, and the double 8 more, 23.
  EXPECT_EQ(b.AppendText("abc"), 11);
  EXPECT_EQ(b.AppendText(""), 15);
  EXPECT_EQ(b.AppendDouble(1.0), 23);
  EXPECT_EQ(Bytes(b), (std::vector<unsigned char>{4, 3, 2, 1, 3, 0, 0, 0, 'a', 'b',  'c', 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0,   0xF0, 0x3F}));
  IStateBuffer other;
  other.AppendInt32(-1);
  EXPECT_EQ(b.AppendBuffer(other), 27);
  // The source grows while it is being read, so the length to copy must be fixed first: 27 + 27 =
  // 54.
  EXPECT_EQ(b.AppendBuffer(b), 54) << "appending itself copies what it held before";
  EXPECT_EQ(std::memcmp(static_cast<unsigned char*>(b.Data()) + 27, b.Data(), 27), 0);
}

TEST(IStateBuffer, ReadsStopAtTheUsedSize) {
  IStateBuffer b;
  b.AppendInt32(7);
  b.AppendDouble(2.5);  // 12 bytes
  // The integer fills bytes 0 to 3 and the double 4 to 11. Reads check the range and not the type,
  // so an integer may be read from inside the double. The position near the top of the int range
  // would overflow if 8 were simply added to it.
  struct Case {
    int pos;
    bool isDouble;
    int result;
  } cases[] = {
      {0, false, 4},   {4, true, 12},   {8, false, 12},
      {9, false, -1},  {4, false, 8},   {8, true, -1} /* 4 bytes before the end */,
      {-1, false, -1}, {12, false, -1}, {2147483645, true, -1},
  };
  for (const Case& c : cases) {
    int32_t i = 99;
    double d = 99.0;
    const int r = c.isDouble ? b.ReadDouble(c.pos, &d) : b.ReadInt32(c.pos, &i);
    EXPECT_EQ(r, c.result) << c.pos;
    if (r < 0) {
      EXPECT_TRUE(i == 99 && d == 99.0) << "output left as initialised";
    }
  }
  double d = 0;
  b.ReadDouble(4, &d);
  EXPECT_EQ(d, 2.5);
}

TEST(IStateBuffer, FailedAppendsWriteNothingAndSaySo) {
  IStateBuffer b;
  b.AppendBytes(std::vector<unsigned char>(3998, 1).data(), 3998);
  // With 3998 bytes used, even the smallest append below needs 4002 and must fail. The appends
  // that return a size report this by returning 3998 unchanged.
  AllocationLimit limit(4000);
  EXPECT_FALSE(b.AppendInt32(5)) << "a non-empty buffer must not turn a failed append into success";
  EXPECT_EQ(b.AppendDouble(1.0), 3998);
  EXPECT_EQ(b.AppendText("abc"), 3998);
  IStateBuffer other;
  other.AppendInt32(1);
  EXPECT_EQ(b.AppendBuffer(other), 3998);
  EXPECT_EQ(b.Size(), 3998);
}

}  // namespace
