// The product of this plug-in file, and what its RTAS and AAX builds declare before any instance
// exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Tesquel/Tesquel.h"

// A failed allocation gives a null pointer instead of an exception, so the caller has to test the
// result.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Tesquel(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

const RtasConfiguration& RtasProductConfiguration() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. It draws only on constants of the class, never on an instance.
  static const RtasConfiguration kConfiguration{"Tesquel", Tesquel::kUniqueId, Tesquel::kChannelLayouts, "SoundField",
                                                false, false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

const AaxProductDescription& AaxProduct() {
  // The entries are matched by position, so their order must follow the structure's fields.
  static const AaxProductDescription kDescription{"Tesquel", "Quenfield", "Tesquel", "SoundField",
                                                  Tesquel::kChannelLayouts, false, false, Tesquel::kUniqueId,
                                                  Tesquel::kVersion};
  return kDescription;
}
#endif
