// The product of this plug-in file.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Orrisan/Orrisan.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Orrisan(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// What the RTAS build declares before any instance exists.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{Orrisan::kEffectName, Orrisan::kUniqueId, Orrisan::kChannelLayouts,
                                                "EQ", false, false};
  return kConfiguration;
}
#endif
