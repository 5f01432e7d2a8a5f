#pragma once
// The bounded list of history entries that the audio thread appends to and the editor reads.
//
// All storage is made by Setup, so appending never allocates or frees: an entry is written into
// the next free slot and only then counted, so a reader sees whole entries only. A reader holds
// a ReadScope (the busy state) while it looks at entries; a Clear meanwhile is only noted, and
// the last reader to leave carries it out. A clear that runs while nobody reads empties the list
// at once; an append that raced it goes to the front of the emptied list. Appending and
// clearing never wait; a reader waits only while another thread carries out a clear (a few
// stores).
//
// One thread appends at a time (the audio thread for the live history, the editor for a stored
// copy); any thread may read or clear. Setup and Destroy need the list to themselves.
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>

#include "dsp/loudness/HistoryEntry.h"

class LoudnessHistory {
 public:
  LoudnessHistory() noexcept = default;
  ~LoudnessHistory() { Destroy(); }
  LoudnessHistory(const LoudnessHistory&) = delete;
  LoudnessHistory& operator=(const LoudnessHistory&) = delete;

  // Room for capacity entries, the list empty. False when the memory is not there (no room then).
  bool Setup(int capacity) noexcept;
  int Capacity() const noexcept { return mCapacity; }

  // Appends the entry with its marker cleared; false (nothing added) when the list is full.
  bool Add(const HistoryEntry& entry) noexcept;
  // Appends an exact copy; false when the list is full.
  bool AddCopy(const HistoryEntry& entry) noexcept;
  // Clears this list and appends copies of the other's first count entries (all by default), as
  // many as there is room for.
  void CopyFrom(const LoudnessHistory& other, int count = INT_MAX) noexcept;
  // Empties the list, or once the readers have left when any reads now.
  void Clear() noexcept;
  // Clears and releases the storage.
  void Destroy() noexcept;

  // Readers: the entries below Count stay as they are until the scope ends.
  void BeginRead() const noexcept;
  void EndRead() const noexcept;
  class ReadScope {
   public:
    explicit ReadScope(const LoudnessHistory& history) noexcept : mHistory(history) { mHistory.BeginRead(); }
    ~ReadScope() { mHistory.EndRead(); }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

   private:
    const LoudnessHistory& mHistory;
  };

  int Count() const noexcept { return mCount.load(std::memory_order_acquire); }
  // Null outside 0..Count-1. The display writes the markers of the entries it reads.
  const HistoryEntry* At(int index) const noexcept;
  HistoryEntry* At(int index) noexcept;

  bool IsBusy() const noexcept;
  bool IsClearPending() const noexcept { return mClearPending.load(); }
  // Counts the clears carried out, so that a reader who kept something of the entries sees that
  // they went, even when the list has grown back since.
  uint32_t Generation() const noexcept { return mGeneration.load(std::memory_order_acquire); }

 private:
  static constexpr uint32_t kClearing = 0xffffffffu;  // in mReaders while a clear runs
  bool Append(const HistoryEntry& entry, bool keepMarker) noexcept;
  // Empties the list when no reader is there; otherwise the clear stays pending.
  void TryClear() const noexcept;

  struct FreeStorage {
    void operator()(HistoryEntry* p) const noexcept;
  };
  std::unique_ptr<HistoryEntry, FreeStorage> mEntries;
  int mCapacity = 0;
  // Reading and clearing change these from any thread, also on a list seen as const.
  mutable std::atomic<int> mCount{0};
  mutable std::atomic<uint32_t> mReaders{0};
  mutable std::atomic<bool> mClearPending{false};
  mutable std::atomic<uint32_t> mGeneration{0};
};
