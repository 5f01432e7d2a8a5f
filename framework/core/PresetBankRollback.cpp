/*
 * Copies the slots, parameter values and written state in Take, and puts them back in Restore.
 * Restore gives its chunks away by swapping, so one Take serves one Restore.
 */
#include "framework/core/PresetBankRollback.h"

#include <cstring>
#include <new>

#include "framework/core/IFxBase.h"

bool PresetBankRollback::Take(IFxBase& fx) {
  mCount = fx.NumPresets();
  if (mCount > 0) {
    mSlots.reset(new (std::nothrow) Slot[static_cast<size_t>(mCount)]);
    if (!mSlots) return false;
  }
  for (int i = 0; i < mCount; ++i) {
    const PresetRecord* record = fx.PresetAt(i);
    Slot& slot = mSlots[static_cast<size_t>(i)];
    slot.initialised = record->initialised;
    std::memcpy(slot.name, record->name, sizeof slot.name);
    // A copy that ran out of memory shows only in its size.
    if (slot.chunk.CopyFrom(record->chunk).Size() != record->chunk.Size()) return false;
  }
  // AppendDouble returns the new size, 8 after the first value and 16 after the second. This
  // counts from an empty mValues, so Take needs a fresh object.
  for (int i = 0, n = fx.NumParameters(); i < n; ++i)
    if (mValues.AppendDouble(fx.ParameterAt(i)->value) != 8 * (i + 1)) return false;
  return fx.WriteState(&mState);
}

void PresetBankRollback::Restore(IFxBase& fx) {
  for (int i = 0; i < mCount; ++i) {
    PresetRecord* record = fx.PresetAt(i);
    Slot& slot = mSlots[static_cast<size_t>(i)];
    record->initialised = slot.initialised;
    std::memcpy(record->name, slot.name, sizeof record->name);
    record->chunk.Swap(slot.chunk);
  }
  // The product's own data from its state, the parameters from their exact values, applied once.
  const bool suppressed = fx.applySuppressed;
  // Keeps the state read from applying rounded values before the exact ones below replace them.
  fx.applySuppressed = true;
  fx.ReadState(&mState, 0);
  fx.applySuppressed = suppressed;
  for (int i = 0, n = fx.NumParameters(); i < n; ++i) {
    double value = 0.0;
    if (mValues.ReadDouble(8 * i, &value) >= 0) fx.ParameterAt(i)->StoreValue(value);
  }
  if (!suppressed) fx.ApplyAllParameterChanges();
}
