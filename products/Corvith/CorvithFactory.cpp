// The product of this plug-in file.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Corvith/Corvith.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Corvith(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// What the RTAS build declares before any instance exists: a mono and a stereo type, each with a
// mono side-chain input.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{
      Corvith::kEffectName, Corvith::kUniqueId, Corvith::kChannelLayouts, "Dynamics", true, false};
  return kConfiguration;
}
#endif
