// The product of this plug-in file.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Morvane/Morvane.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Morvane(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// What the RTAS build declares before any instance exists.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{Morvane::kEffectName, Morvane::kUniqueId, Morvane::kChannelLayouts,
                                                "EQ", true, false};
  return kConfiguration;
}
#endif
