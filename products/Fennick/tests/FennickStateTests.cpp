// The state is the 47 values as doubles: a damaged or foreign block sets nothing, and any role and
// channel a block holds leaves the table's counts right.
#include <cmath>
#include <cstring>
#include <limits>

#include "products/Fennick/tests/FennickTesting.h"

namespace {

using namespace fennick;
using Link = FennickTest::Link;

class FennickState : public FennickTest {};

IStateBuffer BlockWith(const IStateBuffer& chunk, int index, double value) {
  IStateBuffer changed;
  changed.AppendBytes(chunk.Data(), chunk.Size());
  std::memcpy(static_cast<char*>(changed.Data()) + 8 * index, &value, 8);
  return changed;
}

TEST_F(FennickState, ADamagedOrForeignBlockSetsNothing) {
  FennickPtr plugin = Make(), receiver = Make();
  IStateBuffer state = ChunkOf(*receiver);  // a receiver on channel 1
  ASSERT_EQ(state.Size(), 8 * kNumParams);
  SetFromHost(*plugin, kRefLevel, -30);
  const std::vector<double> before = Values(*plugin);
  std::vector<IStateBuffer> bad;
  for (int size = 0; size < state.Size(); size += 7) {
    IStateBuffer cut;
    cut.AppendBytes(state.Data(), size);
    bad.push_back(std::move(cut));
  }
  // Values no Fennick writes: another product's block, or damage.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (auto [index, value] : std::initializer_list<std::pair<int, double>>{
           {kMode, 2}, {kLinkChannel, 300}, {kLinkChannel, -1}, {kLinkChannel, 2.5}, {kLinkChannel, kNaN},
           {kRefLevel, kNaN}, {kDriveFX, 1e300}, {kGainDiffStore, -std::numeric_limits<double>::infinity()}})
    bad.push_back(BlockWith(state, index, value));
  for (const IStateBuffer& chunk : bad) {
    EXPECT_LT(plugin->LoadChunk(chunk), 0) << chunk.Size();
    EXPECT_EQ(Values(*plugin), before);
    EXPECT_EQ(LinkOf(*plugin), (Link{kSender, 1}));
    EXPECT_EQ(plugin->refLevelDb, -30);
  }
  EXPECT_EQ(Table().TotalRegistrations(), 2);
}

// Every role and channel a project may hold, loaded into instances one after another: each ends
// registered where its parameters say, and deleting them all leaves the counts at 0 (the
// fixture's end).
TEST_F(FennickState, AnyRoleAndChannelLeavesTheCountsRight) {
  FennickPtr source = Make();
  const IStateBuffer state = ChunkOf(*source);
  std::vector<FennickPtr> loaded;
  for (int role : {kSender, kReceiver}) {
    for (int channel : {0, 1, 2, 255, 256, 1, 0}) {
      IStateBuffer chunk = BlockWith(BlockWith(state, kMode, role), kLinkChannel, channel);
      loaded.push_back(Make());
      ASSERT_EQ(loaded.back()->LoadChunk(chunk), chunk.Size());
      LinkOf(*loaded.back());
      EXPECT_EQ(loaded.back()->Role(), role);
    }
  }
  // A load that changes the role takes the channel it holds, not the new role's lowest free one.
  for (auto [role, channel] : {std::pair{kSender, 200}, std::pair{kReceiver, 201}}) {
    loaded.push_back(Make());
    ASSERT_NE(loaded.back()->Role(), role);
    IStateBuffer chunk = BlockWith(BlockWith(state, kMode, role), kLinkChannel, channel);
    ASSERT_EQ(loaded.back()->LoadChunk(chunk), chunk.Size());
    EXPECT_EQ(LinkOf(*loaded.back()), (Link{role, channel}));
  }
  int total = 0;
  for (const CLinkChannel& slot : Table().slots) total += slot.senderCount + slot.receiverCount;
  EXPECT_EQ(total, 1 + static_cast<int>(loaded.size()));
  EXPECT_EQ(Table().LiveInstances(), total);
}

}  // namespace
