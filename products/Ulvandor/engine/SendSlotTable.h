#pragma once
// The sixteen send slots through which send instances hand their tracks to a mixer instance:
// process-wide, one table per loaded plug-in file (each file has its own copy of this code), made
// with the file and kept until it is unloaded, shared by every instance the file creates.
//
// Senders and mixers run on audio threads that nothing orders against each other, so the table
// has no lock and no slot is ever read while it is written. Each slot has three blocks; each
// block has one owner at a time: a sender writing it, the slot (the block published last), or a
// mixer reading it. A sender claims a free block, writes it and publishes it (an exchange that
// frees the block it replaces); a mixer takes the published block (the slot reads empty then),
// reads it in place for its block and gives it back. A block is therefore mixed whole or not at
// all, once, whichever threads run the instances. Should two senders of one slot and a mixer all
// hold a block at once, a third sender's block is dropped (its mixer hears the block before).
#include <atomic>
#include <cstdint>

namespace ulvandor {

class SendSlotTable {
 public:
  static constexpr int kSlots = 16;
  static constexpr int kBlocksPerSlot = 3;
  static constexpr int kMaxFrames = 16384;

  struct Block {
    int frames = 0;
    double left[kMaxFrames] = {};
    double right[kMaxFrames] = {};
  };

  // A mixer's hold on a slot's block from Take to Release; empty when the slot had none.
  struct Taken {
    const Block* block = nullptr;
    int slot = -1, index = -1;
    // Sample i of a side, 0 beyond what the sender stored.
    double Left(int i) const noexcept { return Holds(i) ? block->left[i] : 0.0; }
    double Right(int i) const noexcept { return Holds(i) ? block->right[i] : 0.0; }
    bool Holds(int i) const noexcept { return block && i >= 0 && i < block->frames && i < kMaxFrames; }
  };

  // The file's table (static storage: no allocation, nothing to fail).
  static SendSlotTable& Shared() noexcept;

  // A sender: min(frames, kMaxFrames) samples of left and right into slot, published whole.
  // False, nothing stored, for a slot outside 0..15, a negative count or no free block.
  bool Store(int slot, const double* left, const double* right, int frames) noexcept;
  // A mixer: the slot's newest block, which no sender touches until Release; empty when none
  // came since the last Take (or slot is outside 0..15).
  Taken Take(int slot) noexcept;
  void Release(Taken& taken) noexcept;
  // Whether a block waits in slot (the data-present flag).
  bool HasBlock(int slot) const noexcept;

 private:
  enum : int32_t { kFree = 0, kOwned = 1 };
  static constexpr int32_t kNone = -1;
  struct Slot {
    std::atomic<int32_t> published{kNone};
    std::atomic<int32_t> state[kBlocksPerSlot] = {};
    Block blocks[kBlocksPerSlot];
  };
  Slot mSlots[kSlots];
};

}  // namespace ulvandor
