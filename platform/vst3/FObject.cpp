/*
 * Compares class names and drops references, destroying the object at zero.
 */
#include "platform/vst3/FObject.h"

#include <cstring>

namespace vst3 {

uint32_t FObject::ReleaseReference() noexcept {
  // fetch_sub returns the old count, so an old count of 1 gives 0 here; after Destroy only this
  // local may be touched.
  const uint32_t left = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) Destroy();
  return left;
}

bool FObject::IsA(const char* name) const noexcept { return SameName(name, "FObject"); }

bool SameName(const char* a, const char* b) noexcept { return a && b && std::strcmp(a, b) == 0; }

}  // namespace vst3
