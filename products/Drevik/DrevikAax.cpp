// What Drevik's AAX file tells the host at registration.
#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"
#include "products/Drevik/Drevik.h"

// The description is a function-local static, built on the first call; later calls return the same
// object, so the reference outlives the call.
const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Drevik::kEffectName, "Quenfield", "Drevik", "Dynamics",
                                                  Drevik::kChannelLayouts, false, false, Drevik::kUniqueId,
                                                  Drevik::kVersion};
  return kDescription;
}
#endif
