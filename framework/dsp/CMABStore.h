#pragma once
// A/B comparison of two complete settings. The product registers the parameters that take part;
// the store keeps, for each, its value in the setting that is not active (plain units). A swap
// exchanges the live values with the stored ones. The store travels in the state chunk as the
// preset document named "AB", the body of the product section. A base of the product class.
#include <cstdint>
#include <vector>

#include "framework/core/HeapBuffer.h"

class IFxBase;
class IStateBuffer;

class CMABStore {
public:
  // Appends a parameter with its current value as the stored one; false when the lists cannot
  // grow (then neither did). Set owner first.
  bool RegisterEntry(int parameterIndex);
  int EntryCount() const noexcept { return mIndices.Size() / static_cast<int>(sizeof(int32_t)); }
  int EntryIndex(int entry) const noexcept { return EntryIndices()[entry]; }
  double EntryValue(int entry) const noexcept { return EntryValues()[entry]; }

  // Exchanges every entry with its live parameter, under the owner's lock: each parameter takes
  // its stored value (clamped to its range), the host and the product are told as for an edit,
  // then the editor's controls follow. A swap entered from inside a swap does nothing.
  void SwapWithCurrent();
  // Both settings become the live one.
  void CaptureCurrent();
  // The entry whose parameter has exactly this name, or -1.
  int FindEntryByName(const char* name) const;

  // Appends the store's document as one length-prefixed text; false when nothing was appended.
  bool CMABStore_Serialize(IStateBuffer* buffer);
  // The same in a state save's two halves: the stored values copied under the owner's lock, the
  // document written from the copy without it (the entries' parameters never change).
  std::vector<double> StoredValues() const;
  bool CMABStore_Serialize(IStateBuffer* buffer, const std::vector<double>& values);
  // Reads the text at pos, which must end by end (negative: the buffer's end), and takes the
  // stored values of the registered names it lists. Returns the position after the text, or -1
  // (the store unchanged) when the text is cut short, malformed or another product's.
  int CMABStore_UnSerialize(const IStateBuffer* buffer, int pos, int end = -1);

  IFxBase* owner = nullptr;

private:
  int32_t* EntryIndices() const noexcept { return static_cast<int32_t*>(mIndices.Data()); }
  double* EntryValues() const noexcept { return static_cast<double*>(mValues.Data()); }

  HeapBuffer mIndices{4096};  // int32 parameter indices in registration order
  HeapBuffer mValues{4096};   // the stored values, one per index
  bool mBusy = false;
};
