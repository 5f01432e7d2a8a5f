// What Morvane's AAX file tells the host at registration.
#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"
#include "products/Morvane/Morvane.h"

// Builds the registration record on the first call and returns a reference to that one static
// object from then on, so callers may keep it.
const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Morvane::kEffectName, "Quenfield", "Morvane", "EQ",
                                                  Morvane::kChannelLayouts, true, false, Morvane::kUniqueId,
                                                  Morvane::kVersion};
  return kDescription;
}
#endif
