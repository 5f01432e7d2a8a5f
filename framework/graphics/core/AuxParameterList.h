#pragma once
// The further parameters a control shows besides its own: one record per entry, the value then
// the parameter index, in the order they were added.
#include "framework/core/HeapBuffer.h"

struct IAuxParam {
  double value;
  int paramIndex;
};

class AuxParameterList {
 public:
  int Count() const noexcept { return mEntries.Size() / static_cast<int>(sizeof(IAuxParam)); }
  // Null outside 0..Count() - 1.
  IAuxParam* At(int position) const noexcept;
  // The first entry of the parameter, -1 when none.
  int Find(int paramIndex) const noexcept;
  // Appends an entry of value 0; returns its position, -1 when the list cannot grow.
  int Append(int paramIndex) noexcept;
  // Inserts an entry at position 0..Count(), the later ones moving up, and returns it; null,
  // the list unchanged, for a position outside that or when the list cannot grow.
  IAuxParam* InsertAt(double value, int paramIndex, int position) noexcept;

 private:
  HeapBuffer mEntries{4096};
};
