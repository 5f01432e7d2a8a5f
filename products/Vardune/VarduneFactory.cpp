// The product of this plug-in file.
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/core/ProductFactory.h"
#include "products/Vardune/Vardune.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Vardune(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// What the RTAS build declares before any instance exists.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{"Vardune", FourCharCode("QV33"), Vardune::kChannelLayouts, "EQ", true,
                                                false};
  return kConfiguration;
}
#endif
