// The history list: capacity, copies, the clear deferred while a reader looks, and the hand-over
// from an audio thread that appends every block to an editor that paints (run it under
// -fsanitize=thread to see any race).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "dsp/loudness/LoudnessHistory.h"

namespace {

HistoryEntry Snapshot(int tenths) {
  HistoryEntry e;
  e.gatingMode = HistoryEntry::kDialogueGated;
  e.peakMode = 1;
  e.integrated = -23.0 - tenths;
  for (int i = 0; i < HistoryEntry::kValueCount; ++i) e.values[i] = tenths + i;
  e.integers[HistoryEntry::kSeconds] = tenths / 10;
  e.integers[HistoryEntry::kTenths] = tenths % 10;
  e.integers[HistoryEntry::kIntegerCount - 1] = 7;
  e.marker = 1;
  e.extraValue = 0.5;
  e.dialoguePresence = 40;
  e.flags[HistoryEntry::kAlertOwner] = 1;
  return e;
}

TEST(LoudnessHistory, KeepsEntriesUpToItsCapacity) {
  LoudnessHistory h;
  ASSERT_TRUE(h.Setup(3));
  EXPECT_EQ(h.Count(), 0);
  EXPECT_EQ(h.At(0), nullptr);
  for (int t = 0; t < 3; ++t) EXPECT_TRUE(h.Add(Snapshot(t)));
  EXPECT_FALSE(h.Add(Snapshot(3))) << "full: dropped";
  EXPECT_FALSE(h.AddCopy(Snapshot(3))) << "no room beyond the storage made at set-up";
  ASSERT_EQ(h.Count(), 3);
  const HistoryEntry* e = h.At(2);
  EXPECT_EQ(e->marker, 0) << "a new entry has no marker";
  EXPECT_EQ(e->gatingMode, HistoryEntry::kDialogueGated);
  EXPECT_EQ(e->peakMode, 1);
  EXPECT_EQ(e->integrated, -25.0);
  EXPECT_EQ(e->values[HistoryEntry::kTruePeak], 17.0);
  EXPECT_EQ(e->integers[HistoryEntry::kIntegerCount - 1], 7);
  EXPECT_EQ(e->TimeInTenths(), 2);
  EXPECT_EQ(e->extraValue, 0.5);
  EXPECT_EQ(e->dialoguePresence, 40);
  EXPECT_EQ(e->flags[HistoryEntry::kAlertOwner], 1);
  EXPECT_EQ(h.At(3), nullptr);
  EXPECT_EQ(h.At(-1), nullptr);

  HistoryEntry late = Snapshot(0);
  late.integers[HistoryEntry::kHours] = 1;
  late.integers[HistoryEntry::kMinutes] = 2;
  EXPECT_EQ(late.TimeInTenths(), 36000 + 1200);
}

TEST(LoudnessHistory, CopiesKeepMarkersAndFitTheirRoom) {
  LoudnessHistory live, stored, small;
  ASSERT_TRUE(live.Setup(10));
  ASSERT_TRUE(stored.Setup(10));
  ASSERT_TRUE(small.Setup(2));
  for (int t = 0; t < 4; ++t) live.Add(Snapshot(t));
  live.At(1)->marker = 1;
  stored.Add(Snapshot(99));
  stored.CopyFrom(live);
  ASSERT_EQ(stored.Count(), 4) << "cleared first";
  EXPECT_EQ(stored.At(1)->marker, 1);
  EXPECT_EQ(stored.At(3)->integrated, live.At(3)->integrated);
  small.CopyFrom(live);
  EXPECT_EQ(small.Count(), 2);
  stored.CopyFrom(stored);
  EXPECT_EQ(stored.Count(), 0) << "a copy of itself is a clear";
}

TEST(LoudnessHistory, ClearWaitsForTheReader) {
  LoudnessHistory h;
  ASSERT_TRUE(h.Setup(8));
  for (int t = 0; t < 5; ++t) h.Add(Snapshot(t));
  {
    LoudnessHistory::ReadScope painting(h);
    EXPECT_TRUE(h.IsBusy());
    h.Clear();
    EXPECT_TRUE(h.IsClearPending());
    EXPECT_EQ(h.Count(), 5) << "every entry stays while the reader looks";
    EXPECT_EQ(h.At(4)->integrated, -27.0);
    EXPECT_TRUE(h.Add(Snapshot(5))) << "appending goes on";
  }
  EXPECT_FALSE(h.IsBusy());
  EXPECT_FALSE(h.IsClearPending());
  EXPECT_EQ(h.Count(), 0) << "the reader's leaving carried the clear out";

  h.Add(Snapshot(0));
  h.Clear();
  EXPECT_EQ(h.Count(), 0) << "no reader: at once";
  h.Add(Snapshot(1));
  EXPECT_EQ(h.At(0)->integrated, -24.0) << "the emptied list fills from the front";

  // Two readers: the clear waits for the second.
  h.BeginRead();
  h.BeginRead();
  h.Clear();
  h.EndRead();
  EXPECT_EQ(h.Count(), 1);
  h.EndRead();
  EXPECT_EQ(h.Count(), 0);

  h.Destroy();
  EXPECT_EQ(h.Capacity(), 0);
  EXPECT_FALSE(h.Add(Snapshot(0)));
  EXPECT_TRUE(h.Setup(0));
  EXPECT_FALSE(h.Setup(-1));
}

// The audio thread appends one entry per block and now and then clears (a new measurement);
// the editor paints the whole list over and over and clears it too. Every entry a reader sees
// is whole and in order.
TEST(LoudnessHistory, AudioThreadAppendsWhileTheEditorPaints) {
  constexpr int kCapacity = 2000;
  constexpr int kBlocks = 20000;
  constexpr int kPaints = 50;
  LoudnessHistory h;
  ASSERT_TRUE(h.Setup(kCapacity));
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, unordered{0}, paints{0};
  std::thread editor([&] {
    while (!done.load()) {
      {
        LoudnessHistory::ReadScope painting(h);
        int64_t last = -1;
        for (int i = 0, n = h.Count(); i < n; ++i) {
          const HistoryEntry* e = h.At(i);
          const int64_t t = e->TimeInTenths();
          // Every field of an entry comes from the same snapshot.
          if (e->values[HistoryEntry::kTruePeak] != e->values[0] + 15 || e->integrated != -23.0 - e->values[0])
            torn.fetch_add(1);
          if (t < last) unordered.fetch_add(1);
          last = t;
        }
        if (paints.fetch_add(1) % 7 == 0) h.Clear();
      }
      std::this_thread::yield();
    }
  });
  // However the threads are scheduled, the painting and the appending overlap many times.
  while (paints.load() == 0) std::this_thread::yield();
  for (int block = 0; block < kBlocks || paints.load() < kPaints; ++block) {
    h.Add(Snapshot(block));
    if (block % 16 == 0) std::this_thread::yield();  // lets the painting overlap
    if (block % 3001 == 3000) h.Clear();
  }
  done = true;
  editor.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(unordered.load(), 0);
  EXPECT_GE(paints.load(), kPaints);
  EXPECT_LE(h.Count(), kCapacity);
}

}  // namespace
