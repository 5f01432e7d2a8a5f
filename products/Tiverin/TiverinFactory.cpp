// The product of this plug-in file, and what its RTAS and AAX builds declare before any instance
// exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Tiverin/Tiverin.h"

// A failed allocation gives the caller a null pointer instead of an exception. No pointer is kept
// here, so the object is the caller's.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Tiverin(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// Built on the first call and shared by later ones, so the reference stays valid after the return.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{Tiverin::kEffectName, Tiverin::kUniqueId, Tiverin::kChannelLayouts,
                                                "EQ", false, false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

// Name, identifier, layouts and version come from Tiverin's own constants, so they cannot drift
// from the class.
const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Tiverin::kEffectName, "Quenfield", "Tiverin", "EQ",
                                                  Tiverin::kChannelLayouts, false, false, Tiverin::kUniqueId,
                                                  Tiverin::kVersion};
  return kDescription;
}
#endif
