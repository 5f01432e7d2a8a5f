// The product of this plug-in file, and what its RTAS and AAX builds declare before any instance
// exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Palomet/Palomet.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Palomet(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// A mono and a stereo type, each with a mono side-chain input.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{
      Palomet::kEffectName, Palomet::kUniqueId, Palomet::kChannelLayouts, "Dynamics", true, false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Palomet::kEffectName,     "Quenfield", "Palomet", "Dynamics",
                                                  Palomet::kChannelLayouts, true,        false,     Palomet::kUniqueId,
                                                  Palomet::kVersion};
  return kDescription;
}
#endif
