// The product of this plug-in file.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Brivant/Brivant.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Brivant(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// What the RTAS build declares before any instance exists.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{Brivant::kEffectName, Brivant::kUniqueId, Brivant::kChannelLayouts,
                                                "Dynamics", true, false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

// What the AAX file tells the host at registration.
const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Brivant::kEffectName, "Quenfield", "Brivant", "Dynamics",
                                                  Brivant::kChannelLayouts, true, false, Brivant::kUniqueId,
                                                  Brivant::kVersion};
  return kDescription;
}
#endif
