// The binary facts a host relies on: identifier bytes, table slots, stream and queue behaviour.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/Vst3Interfaces.h"
#include "platform/vst3/host/ProcessQueues.h"

namespace {

// Compares raw memory, so it fails if the words of an identifier are stored low byte first, as a
// plain copy of integers on a little-endian machine would do.
TEST(Vst3Abi, IdentifiersAreTheWordsInReadingOrder) {
  const uint8_t component[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
  EXPECT_EQ(std::memcmp(vst3::IComponent::iid.bytes, component, 16), 0);
  // The same bytes as the identifier of COM's IUnknown.
  const uint8_t root[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  EXPECT_EQ(std::memcmp(vst3::FUnknown::iid.bytes, root, 16), 0);
}

// Slot n of an interface's table is the n-th pointer a C host reads from the object's first word.
class Probe : public vst3::IPlugView {
 public:
  // Each method returns a value that tells its slot: the slot number itself from 3 on, and 100
  // plus the slot for the first three, which keeps their results distinct.
  vst3::Result queryInterface(const uint8_t*, void**) override { return 100; }
  uint32_t addRef() override { return 101; }
  uint32_t release() override { return 102; }
  vst3::Result isPlatformTypeSupported(const char*) override { return 3; }
  vst3::Result attached(void*, const char*) override { return 4; }
  vst3::Result removed() override { return 5; }
  vst3::Result onWheel(float) override { return 6; }
  vst3::Result onKeyDown(vst3::Char16, int16_t, int16_t) override { return 7; }
  vst3::Result onKeyUp(vst3::Char16, int16_t, int16_t) override { return 8; }
  vst3::Result getSize(vst3::ViewRect*) override { return 9; }
  vst3::Result onSize(vst3::ViewRect*) override { return 10; }
  vst3::Result onFocus(vst3::Bool8) override { return 11; }
  vst3::Result setFrame(vst3::IPlugFrame*) override { return 12; }
  vst3::Result canResize() override { return 13; }
  vst3::Result checkSizeConstraint(vst3::ViewRect*) override { return 14; }
};

TEST(Vst3Abi, MethodsSitInTheirTableSlots) {
  Probe probe;
  // The object's first word points at its method table. Calling an entry with the object as first
  // argument is how a C host does it, and the returned number shows which method really sits
  // there.
  void** table = *reinterpret_cast<void***>(&probe);
  using NoArgs = vst3::Result (*)(void*);
  // Slots are grouped by signature, as each must be called through a matching function type. An
  // extra virtual method ahead of removed would shift it to slot 6, and slot 5 would answer with
  // another number.
  for (int slot : {5, 13}) EXPECT_EQ(reinterpret_cast<NoArgs>(table[slot])(&probe), slot);
  using WithRect = vst3::Result (*)(void*, vst3::ViewRect*);
  for (int slot : {9, 10, 14}) EXPECT_EQ(reinterpret_cast<WithRect>(table[slot])(&probe, nullptr), slot);
  EXPECT_EQ(reinterpret_cast<uint32_t (*)(void*)>(table[2])(&probe), 102u);
}

TEST(Vst3Abi, MemoryStreamReadsInChunksAndSeeks) {
  auto* stream = new vst3::MemoryStream();
  // Caps each transfer at 3 bytes, to imitate a host stream that moves less than was asked. The
  // write of 8 still succeeds but reports 3, so callers must go by the count and not the result
  // alone.
  stream->chunkLimit = 3;
  uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  int32_t done = 0;
  EXPECT_EQ(stream->write(bytes, 8, &done), vst3::kResultOk);
  EXPECT_EQ(done, 3);
  int64_t position = -1;
  EXPECT_EQ(stream->seek(0, vst3::kSeekEnd, &position), vst3::kResultOk);
  // Only the three bytes that were written exist, so the end is at 3 and not at 8.
  EXPECT_EQ(position, 3);
  EXPECT_EQ(stream->seek(0, vst3::kSeekSet, &position), vst3::kResultOk);
  uint8_t read[8] = {};
  EXPECT_EQ(stream->read(read, 8, &done), vst3::kResultOk);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(stream->read(read, 8, &done), vst3::kResultOk);
  EXPECT_EQ(done, 0);  // the end of the data
  // A seek before the start is refused.
  EXPECT_EQ(stream->seek(-1, vst3::kSeekSet, &position), vst3::kInvalidArgument);
  stream->release();
}

TEST(Vst3Abi, ParameterQueuesKeepPointsInOffsetOrder) {
  // Reserves a single queue; id 7 takes it, and id 9 makes the list grow.
  vst3host::ParameterChanges changes(1);
  changes.Add(7, 64, 0.5);
  // Added later but with an earlier offset, so it has to go in front. Point 1 is then the first
  // one added, offset 64 with value 0.5.
  changes.Add(7, 0, 0.25);
  changes.Add(9, 10, 1.0);  // beyond the reserved queues
  // Asserts rather than expects, since the lines below use the queue pointer and would be
  // meaningless without it.
  ASSERT_EQ(changes.getParameterCount(), 2);
  vst3::IParamValueQueue* queue = changes.getParameterData(0);
  ASSERT_EQ(queue->getPointCount(), 2);
  int32_t offset = -1;
  double value = -1;
  EXPECT_EQ(queue->getPoint(1, &offset, &value), vst3::kResultOk);
  EXPECT_EQ(offset, 64);
  EXPECT_EQ(value, 0.5);
  // Two points have indexes 0 and 1, so 2 is just past the end; the queue list gives null for the
  // same mistake.
  EXPECT_EQ(queue->getPoint(2, &offset, &value), vst3::kInvalidArgument);
  EXPECT_EQ(changes.getParameterData(2), nullptr);
}

}  // namespace
