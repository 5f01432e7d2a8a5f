// What Vardune's AAX file tells the host at registration.
#if defined(QF_FORMAT_AAX)
#include "framework/core/FourCharCode.h"
#include "framework/formats/aax/AaxProductDescription.h"
#include "products/Vardune/Vardune.h"

// Builds the description once, on the first call, and hands out a reference to that one static
// object, so the reference stays valid.
const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{"Vardune", "Quenfield", "Vardune", "EQ", Vardune::kChannelLayouts,
                                                  true, false, FourCharCode("QV33"), Vardune::kVersion};
  return kDescription;
}
#endif
