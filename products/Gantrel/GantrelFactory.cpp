// The product of this plug-in file, and what its RTAS and AAX builds declare before any instance
// exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Gantrel/Gantrel.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Gantrel(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// A mono and a stereo type.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{
      Gantrel::kEffectName, Gantrel::kUniqueId, Gantrel::kChannelLayouts, "Dynamics", false, false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Gantrel::kEffectName,     "Quenfield", "Gantrel", "Dynamics",
                                                  Gantrel::kChannelLayouts, false,       false,     Gantrel::kUniqueId,
                                                  Gantrel::kVersion};
  return kDescription;
}
#endif
