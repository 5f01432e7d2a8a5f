#pragma once
// How meter read-outs reach an editor. The audio thread computes what the editor shows (levels,
// needle positions, gain reductions, lamp states) and publishes it as one set of plain values;
// the editor's refresh tick fetches the newest set and only then sets the controls and formats
// their texts. The audio thread never writes a control, formats a text, allocates, takes a lock
// or waits for the editor; the editor never sees half of one set and half of the next.
//
// A triple buffer: the writer fills its own slot and swaps it with the middle one, the reader
// swaps its slot with the middle one when a newer set lies there. Each swap is one atomic
// exchange, so neither side ever waits for the other. A reader that falls behind skips sets and
// sees the newest; a reader that comes faster than the writer keeps the set it has.
//
// One writer at a time (the audio thread, or whatever holds the instance lock) and one reader at
// a time (the editor's thread). Readings must be trivially copyable: numbers, flags, fixed arrays.
//
// The way a product does it:
//
//   struct VuReadings {             // what one refresh shows, in display units
//     double needle[2] = {};        // 0..1 on the scale
//     double peakDb[2] = {-144, -144};
//     bool clip[2] = {};
//   };
//   MeterHandover<VuReadings> vuHandover;   // a member of the product
//
//   // Audio thread, once per display period of processed audio:
//   VuReadings r;
//   for (int c = 0; c < 2; ++c) {
//     r.needle[c] = scale.PlainToNormalized(meter[c].LevelDb());
//     r.peakDb[c] = meter[c].MaximumDb();
//     r.clip[c] = meter[c].MaximumDb() > 0.0;
//   }
//   vuHandover.Publish(r);
//
//   // Editor, in GuiRefreshTick:
//   if (!vuHandover.Fetch()) return;  // nothing new since the last tick
//   const VuReadings& r = vuHandover.Current();
//   for (int c = 0; c < 2; ++c) {
//     editor->SetControlValue(needleControl[c], r.needle[c]);
//     editor->SetControlValue(clipControl[c], r.clip[c] ? 1.0 : 0.0);
//     char text[16];
//     std::snprintf(text, sizeof text, "%.1f", r.peakDb[c]);
//     editor->GetControl(peakTextControl[c])->SetText(text);
//   }
#include <atomic>
#include <cstdint>
#include <type_traits>

template <typename Readings>
class MeterHandover {
  static_assert(std::is_trivially_copyable_v<Readings>, "a meter hand-over carries plain values only");

public:
  // Every slot starts as the initial set: Current() returns it until a set is fetched.
  explicit MeterHandover(const Readings& initial = Readings{}) noexcept : mSlots{{initial}, {initial}, {initial}} {}
  MeterHandover(const MeterHandover&) = delete;
  MeterHandover& operator=(const MeterHandover&) = delete;

  // Writer: copies the set in and makes it the newest. Never waits, never allocates.
  void Publish(const Readings& readings) noexcept {
    mSlots[mWriteSlot].readings = readings;
    // Release hands the slot over filled; acquire takes back one the reader has finished with.
    mWriteSlot = mMiddle.exchange(mWriteSlot | kFresh, std::memory_order_acq_rel) & kSlotMask;
  }

  // Reader: takes the newest set if one was published since the last fetch; true when it did.
  bool Fetch() noexcept {
    if (!(mMiddle.load(std::memory_order_relaxed) & kFresh)) return false;
    // Only the reader clears the flag, so what the exchange returns is the fresh slot.
    mReadSlot = mMiddle.exchange(mReadSlot, std::memory_order_acq_rel) & kSlotMask;
    return true;
  }
  // Reader: the set the last successful Fetch took (the initial set before any).
  const Readings& Current() const noexcept { return mSlots[mReadSlot].readings; }

private:
  static constexpr uint32_t kSlotMask = 3, kFresh = 4;
  static_assert(std::atomic<uint32_t>::is_always_lock_free);

  // Each slot and each side's index on its own cache line: the two threads never share one.
  struct alignas(64) Slot {
    Readings readings;
  };
  Slot mSlots[3];
  alignas(64) uint32_t mWriteSlot = 0;
  alignas(64) std::atomic<uint32_t> mMiddle{1};
  alignas(64) uint32_t mReadSlot = 2;
};
