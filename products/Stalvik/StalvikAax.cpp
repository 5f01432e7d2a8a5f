// What Stalvik's AAX file tells the host at registration.
#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"
#include "products/Stalvik/Stalvik.h"

// Builds the registration record on the first call, mostly from the constants of the Stalvik
// class, and returns a reference to that same static object each time.
const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Stalvik::kEffectName, "Quenfield", "Stalvik", "Dynamics",
                                                  Stalvik::kChannelLayouts, false, false, Stalvik::kUniqueId,
                                                  Stalvik::kVersion};
  return kDescription;
}
#endif
