// The product of this plug-in file, and what its RTAS and AAX builds declare before any instance
// exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Heskel/Heskel.h"

// With nothrow, a failed allocation of the object gives null instead of an exception, so the
// caller has to test the pointer.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Heskel(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

const RtasConfiguration& RtasProductConfiguration() {
  // Built on the first call and kept until the program ends, so the reference returned stays
  // valid.
  static const RtasConfiguration kConfiguration{"Heskel", Heskel::kUniqueId, Heskel::kChannelLayouts, "EQ", false,
                                                false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

const AaxProductDescription& AaxProduct() {
  // Identifier and channel layouts come from the same Heskel constants as in the RTAS
  // configuration, which keeps the two formats in step.
  static const AaxProductDescription kDescription{"Heskel", "Quenfield", "Heskel", "EQ", Heskel::kChannelLayouts,
                                                  false,    false,       Heskel::kUniqueId, Heskel::kVersion};
  return kDescription;
}
#endif
