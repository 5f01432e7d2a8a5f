// The product of this plug-in file, and what its RTAS and AAX builds declare before any instance
// exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Cavrel/Cavrel.h"

// Creates the plug-in on the heap for the given host context; the nothrow form makes a failed
// allocation of the object return null instead of throwing. Under the RTAS or AAX macro it also
// returns a reference to one description, a function-local static built on the first call from the
// class's constants.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Cavrel(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{
      Cavrel::kEffectName, Cavrel::kUniqueId, Cavrel::kChannelLayouts, "SoundField", false, false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Cavrel::kEffectName,     "Quenfield", "Cavrel", "SoundField",
                                                  Cavrel::kChannelLayouts, false,       false,    Cavrel::kUniqueId,
                                                  Cavrel::kVersion};
  return kDescription;
}
#endif
