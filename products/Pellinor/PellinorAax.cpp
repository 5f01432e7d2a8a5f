// What Pellinor's AAX file tells the host at registration.
#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"
#include "products/Pellinor/Pellinor.h"

const AaxProductDescription& AaxProduct() {
  // The description is built on the first call and kept until the module unloads, so the returned
  // reference stays valid; its fields are filled by position.
  static const AaxProductDescription kDescription{Pellinor::kEffectName, "Quenfield", "Pellinor", "EQ",
                                                  Pellinor::kChannelLayouts, false, false, Pellinor::kUniqueId,
                                                  Pellinor::kVersion};
  return kDescription;
}
#endif
