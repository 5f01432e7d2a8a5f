// The product of this plug-in file.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Stalvik/Stalvik.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Stalvik(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// What the RTAS build declares before any instance exists.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{Stalvik::kEffectName, Stalvik::kUniqueId, Stalvik::kChannelLayouts,
                                                "Dynamics", false, false};
  return kConfiguration;
}
#endif
