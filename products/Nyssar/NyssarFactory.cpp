// The product of this plug-in file, and what its RTAS and AAX builds declare before any instance
// exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Nyssar/Nyssar.h"

// Yields null when there is no memory for the object; an exception from the constructor itself
// still passes through.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Nyssar(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

const RtasConfiguration& RtasProductConfiguration() {
  // Built on the first call and kept from then on, so the returned reference stays valid between
  // calls.
  static const RtasConfiguration kConfiguration{
      Nyssar::kEffectName, Nyssar::kUniqueId, Nyssar::kChannelLayouts, "SoundField", false, false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

const AaxProductDescription& AaxProduct() {
  // Filled on the first call rather than at load, since kUniqueId is initialised in another source
  // file.
  static const AaxProductDescription kDescription{Nyssar::kEffectName,     "Quenfield", "Nyssar", "SoundField",
                                                  Nyssar::kChannelLayouts, false,       false,    Nyssar::kUniqueId,
                                                  Nyssar::kVersion};
  return kDescription;
}
#endif
