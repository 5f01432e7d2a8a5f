// The product of this plug-in file.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Pellinor/Pellinor.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Pellinor(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// What the RTAS build declares before any instance exists.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{Pellinor::kEffectName, Pellinor::kUniqueId, Pellinor::kChannelLayouts,
                                                "EQ", false, false};
  return kConfiguration;
}
#endif
