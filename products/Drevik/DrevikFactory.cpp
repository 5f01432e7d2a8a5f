// The product of this plug-in file.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Drevik/Drevik.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Drevik(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// What the RTAS build declares before any instance exists.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{Drevik::kEffectName, Drevik::kUniqueId, Drevik::kChannelLayouts,
                                                "Dynamics", false, false};
  return kConfiguration;
}
#endif
