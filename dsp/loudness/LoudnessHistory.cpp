/*
 * Holds the entries in one raw block of slots, of which only those below an atomic count are
 * visible. Both ways of adding go through Append, which fills the slot at the count and then
 * raises the count. Readers and clears share one counter: readers add to it, and a clear can start
 * only by swapping it from 0 to kClearing, so the two exclude each other.
 */
#include "dsp/loudness/LoudnessHistory.h"

#include <algorithm>
#include <new>
#include <thread>
#include <type_traits>

// Slots are raw storage that entries are copied into: the pages are touched only as the history
// grows, and a long capacity costs nothing until it is used.
static_assert(std::is_trivially_copyable_v<HistoryEntry> && std::is_trivially_destructible_v<HistoryEntry>);

// Matches the plain operator new in Setup; no destructor runs, as the entries are trivially
// destructible.
void LoudnessHistory::FreeStorage::operator()(HistoryEntry* p) const noexcept { ::operator delete(p); }

bool LoudnessHistory::Setup(int capacity) noexcept {
  Destroy();
  // Zero is a valid request for a list without room; a negative capacity fails.
  if (capacity <= 0) return capacity == 0;
  void* storage = ::operator new(sizeof(HistoryEntry) * size_t(capacity), std::nothrow);
  if (!storage) return false;
  mEntries.reset(static_cast<HistoryEntry*>(storage));
  mCapacity = capacity;
  return true;
}

bool LoudnessHistory::Append(const HistoryEntry& entry, bool keepMarker) noexcept {
  int n = mCount.load(std::memory_order_acquire);
  for (;;) {
    if (n >= mCapacity) return false;
    HistoryEntry* slot = new (mEntries.get() + n) HistoryEntry(entry);
    if (!keepMarker) slot->marker = 0;
    // Published only when whole. A failure means a clear came in between: write at the new end.
    if (mCount.compare_exchange_strong(n, n + 1, std::memory_order_acq_rel, std::memory_order_acquire)) return true;
  }
}

bool LoudnessHistory::Add(const HistoryEntry& entry) noexcept { return Append(entry, false); }
bool LoudnessHistory::AddCopy(const HistoryEntry& entry) noexcept { return Append(entry, true); }

void LoudnessHistory::CopyFrom(const LoudnessHistory& other, int count) noexcept {
  Clear();
  if (&other == this) return;
  ReadScope reading(other);
  for (int i = 0, n = std::min(count, other.Count()); i < n; ++i)
    if (!AddCopy(*other.At(i))) break;
}

void LoudnessHistory::Clear() noexcept {
  // The flag goes up before the attempt, so a reader that blocks TryClear sees it on leaving and
  // clears then. Set afterwards, the request could be missed by both.
  mClearPending.store(true);
  TryClear();
}

void LoudnessHistory::TryClear() const noexcept {
  uint32_t idle = 0;
  if (!mReaders.compare_exchange_strong(idle, kClearing)) return;  // the last reader to leave clears
  mCount.store(0);
  mGeneration.fetch_add(1, std::memory_order_acq_rel);
  mClearPending.store(false);
  mReaders.store(0);
}

void LoudnessHistory::Destroy() noexcept {
  Clear();
  mEntries.reset();
  mCapacity = 0;
}

void LoudnessHistory::BeginRead() const noexcept {
  uint32_t readers = mReaders.load();
  for (;;) {
    // kClearing is the largest uint32_t: adding a reader to it would wrap to 0 and let the reader
    // in during the clear.
    if (readers == kClearing) {
      std::this_thread::yield();
      readers = mReaders.load();
      continue;
    }
    if (mReaders.compare_exchange_weak(readers, readers + 1)) return;
  }
}

void LoudnessHistory::EndRead() const noexcept {
  if (mReaders.fetch_sub(1) == 1 && mClearPending.load()) TryClear();
}

bool LoudnessHistory::IsBusy() const noexcept {
  const uint32_t readers = mReaders.load();
  return readers != 0 && readers != kClearing;
}

const HistoryEntry* LoudnessHistory::At(int index) const noexcept {
  return index >= 0 && index < Count() ? mEntries.get() + index : nullptr;
}

HistoryEntry* LoudnessHistory::At(int index) noexcept {
  return index >= 0 && index < Count() ? mEntries.get() + index : nullptr;
}
