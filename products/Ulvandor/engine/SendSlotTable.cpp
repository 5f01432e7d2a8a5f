/*
 * Passes stereo blocks from senders to mixers through atomics alone. Store claims a free block,
 * fills it and swaps its index into published; Take swaps that index out for kNone, and Release
 * marks the block free. Each non-empty Taken must go back through Release, or its block stays
 * owned and Store has one fewer to claim.
 */
#include "products/Ulvandor/engine/SendSlotTable.h"

#include <algorithm>

namespace ulvandor {

namespace {

constinit SendSlotTable gTable;

}  // namespace

SendSlotTable& SendSlotTable::Shared() noexcept { return gTable; }

bool SendSlotTable::Store(int slot, const double* left, const double* right, int frames) noexcept {
  if (slot < 0 || slot >= kSlots || frames < 0 || !left || !right) return false;
  Slot& s = mSlots[slot];
  int index = -1;
  for (int b = 0; b < kBlocksPerSlot && index < 0; ++b) {
    int32_t expected = kFree;
    // Acquire pairs with the release stores of kFree, so a mixer's last reads come before the new
    // writes. The strong form never fails while the block is free.
    if (s.state[b].compare_exchange_strong(expected, kOwned, std::memory_order_acquire)) index = b;
  }
  if (index < 0) return false;
  Block& block = s.blocks[index];
  const int n = std::min(frames, kMaxFrames);
  std::copy(left, left + n, block.left);
  std::copy(right, right + n, block.right);
  block.frames = n;
  // The samples before the publication; the block replaced was the slot's, so nobody reads it.
  const int32_t replaced = s.published.exchange(index, std::memory_order_acq_rel);
  if (replaced != kNone) s.state[replaced].store(kFree, std::memory_order_release);
  return true;
}

SendSlotTable::Taken SendSlotTable::Take(int slot) noexcept {
  Taken taken;
  if (slot < 0 || slot >= kSlots) return taken;
  const int32_t index = mSlots[slot].published.exchange(kNone, std::memory_order_acq_rel);
  if (index == kNone) return taken;
  taken.block = &mSlots[slot].blocks[index];
  taken.slot = slot;
  taken.index = index;
  return taken;
}

void SendSlotTable::Release(Taken& taken) noexcept {
  if (!taken.block) return;
  // The reads before the block is free for a sender to write.
  mSlots[taken.slot].state[taken.index].store(kFree, std::memory_order_release);
  // Emptied, so a second Release does nothing instead of freeing a block a sender may have claimed
  // since.
  taken = Taken{};
}

bool SendSlotTable::HasBlock(int slot) const noexcept {
  return slot >= 0 && slot < kSlots && mSlots[slot].published.load(std::memory_order_acquire) != kNone;
}

}  // namespace ulvandor
