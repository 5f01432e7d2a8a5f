// The product of this plug-in file, and what its RTAS and AAX builds declare before any instance
// exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Lurasol/Lurasol.h"

// Gives null when there is no memory for the object, so the caller must test for it; an exception
// from the constructor itself would still pass through.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Lurasol(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

const RtasConfiguration& RtasProductConfiguration() {
  // Built on the first call and kept until the process ends, so the returned reference stays
  // valid.
  static const RtasConfiguration kConfiguration{"Lurasol", Lurasol::kUniqueId, Lurasol::kChannelLayouts, "EQ", false,
                                                false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

const AaxProductDescription& AaxProduct() {
  // Uses only static members of Lurasol, so it needs no instance.
  static const AaxProductDescription kDescription{"Lurasol", "Quenfield", "Lurasol", "EQ", Lurasol::kChannelLayouts,
                                                  false,     false,       Lurasol::kUniqueId, Lurasol::kVersion};
  return kDescription;
}
#endif
