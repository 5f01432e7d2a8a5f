// The product of this plug-in file, and what its RTAS and AAX builds declare before any instance
// exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Fennick/Fennick.h"

// Creates the plug-in object for the host and, in RTAS and AAX builds, supplies the description
// built from Fennick's constants; when memory runs out, the nothrow form yields null and not an
// exception.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Fennick(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

const RtasConfiguration& RtasProductConfiguration() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const RtasConfiguration kConfiguration{
      Fennick::kEffectName, Fennick::kUniqueId, Fennick::kChannelLayouts, "SoundField", false, Fennick::kTakesMidi};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Fennick::kEffectName,     "Quenfield", "Fennick", "SoundField",
                                                  Fennick::kChannelLayouts, false,       Fennick::kTakesMidi, Fennick::kUniqueId,
                                                  Fennick::kVersion};
  return kDescription;
}
#endif
