/*
 * Keeps the records packed in one heap buffer whose byte size also gives the count, so resizing it
 * is what adds an entry. Pointers from At and InsertAt should not be kept across an insertion, as
 * growing may move the storage.
 */
#include "framework/graphics/core/AuxParameterList.h"

#include <cstring>

IAuxParam* AuxParameterList::At(int position) const noexcept {
  if (position < 0 || position >= Count()) return nullptr;
  return static_cast<IAuxParam*>(mEntries.Data()) + position;
}

int AuxParameterList::Find(int paramIndex) const noexcept {
  for (int i = 0, n = Count(); i < n; ++i)
    if (At(i)->paramIndex == paramIndex) return i;
  return -1;
}

int AuxParameterList::Append(int paramIndex) noexcept {
  const int count = Count();
  return InsertAt(0.0, paramIndex, count) ? count : -1;
}

IAuxParam* AuxParameterList::InsertAt(double value, int paramIndex, int position) noexcept {
  const int count = Count();
  if (position < 0 || position > count) return nullptr;
  const int wanted = (count + 1) * static_cast<int>(sizeof(IAuxParam));
  mEntries.Resize(wanted, false);
  if (mEntries.Size() != wanted) return nullptr;
  IAuxParam* entries = static_cast<IAuxParam*>(mEntries.Data());
  // The ranges overlap, hence memmove: inserting at 1 among three entries moves entries 1 and 2 to
  // 2 and 3.
  std::memmove(entries + position + 1, entries + position, sizeof(IAuxParam) * static_cast<size_t>(count - position));
  entries[position] = IAuxParam{value, paramIndex};
  return entries + position;
}
