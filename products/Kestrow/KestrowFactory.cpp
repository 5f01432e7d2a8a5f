// The product of this plug-in file, and what its RTAS and AAX builds declare before any instance
// exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Kestrow/Kestrow.h"

// If the memory for the object cannot be had, the result is null and not an exception; an
// exception from the constructor would still pass through.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Kestrow(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// The description is built on the first call and the same object returned afterwards. It uses only
// static members of Kestrow, so no instance is needed.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{Kestrow::kEffectName, Kestrow::kUniqueId, Kestrow::kChannelLayouts,
                                                "Dynamics", false, false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

// Built once on the first call, like the RTAS one, and from the same name, identifier and layouts,
// so the two formats agree.
const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Kestrow::kEffectName, "Quenfield", "Kestrow", "Dynamics",
                                                  Kestrow::kChannelLayouts, false, false, Kestrow::kUniqueId,
                                                  Kestrow::kVersion};
  return kDescription;
}
#endif
