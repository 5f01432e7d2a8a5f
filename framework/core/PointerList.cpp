/*
 * Keeps the pointers packed in the buffer, so the count follows from its size and each insertion
 * or removal shifts the tail by one place.
 */
#include "framework/core/PointerList.h"

#include <algorithm>
#include <cstring>

void* PointerList::Append(void* item) noexcept { return InsertAt(Count(), item); }

void* PointerList::InsertAt(int index, void* item) noexcept {
  const int count = Count();
  index = std::clamp(index, 0, count);
  const int wanted = (count + 1) * static_cast<int>(sizeof(void*));
  mBuffer.Resize(wanted, false);
  // Checked before anything moves, so a failed growth leaves the order intact.
  if (mBuffer.Size() != wanted) return nullptr;
  void** items = Items();
  // The ranges overlap, hence memmove. Inserting at 1 among 3 items moves 2 pointers.
  std::memmove(items + index + 1, items + index, static_cast<size_t>(count - index) * sizeof(void*));
  items[index] = item;
  return item;
}

void* PointerList::RemoveAt(int index) noexcept {
  const int count = Count();
  if (index < 0 || index >= count) return nullptr;
  void** items = Items();
  void* item = items[index];
  std::memmove(items + index, items + index + 1, static_cast<size_t>(count - index - 1) * sizeof(void*));
  // Shrinks only after the shift, while the last pointer is still inside the used size.
  mBuffer.Resize((count - 1) * static_cast<int>(sizeof(void*)), false);
  return item;
}

void* PointerList::ItemAt(int index) const noexcept {
  if (index < 0 || index >= Count() || !Items()) return nullptr;
  return Items()[index];
}
