/*
 * Grows the buffer by one element, and writes the value only once Size shows that the growth
 * worked.
 */
#include "framework/core/IntList.h"

bool IntList::Append(int32_t value) noexcept {
  const int count = Count();
  const int wanted = (count + 1) * static_cast<int>(sizeof(int32_t));
  mBuffer.Resize(wanted, false);
  if (mBuffer.Size() != wanted) return false;
  static_cast<int32_t*>(mBuffer.Data())[count] = value;
  return true;
}
