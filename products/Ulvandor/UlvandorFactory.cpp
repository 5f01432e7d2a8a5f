// The product of this plug-in file, and what its RTAS, AAX and program builds declare before any
// instance exists.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Ulvandor/Ulvandor.h"

// The nothrow form returns null when there is no memory for the object itself, so the caller has
// to check. An exception thrown inside the constructor would still get through.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Ulvandor(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

const RtasConfiguration& RtasProductConfiguration() {
  // Built on the first call and kept for the life of the module, so the returned reference stays
  // valid and each call gives the same object. It reads only static members of Ulvandor and needs
  // no instance.
  static const RtasConfiguration kConfiguration{
      Ulvandor::kEffectName, Ulvandor::kUniqueId, Ulvandor::kChannelLayouts, "SoundField", false, false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_APP)
#include "app/standalone/StandaloneApp.h"

const StandaloneBuild& StandaloneBuildConstants() {
  static const StandaloneBuild build{Ulvandor::kEffectName, 2, Ulvandor::kEditorWidth, Ulvandor::kEditorHeight,
                                     Ulvandor::kVersionText};
  return build;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

const AaxProductDescription& AaxProduct() {
  // Also built once, on the first call.
  static const AaxProductDescription kDescription{Ulvandor::kEffectName,     "Quenfield", "Ulvandor", "SoundField",
                                                  Ulvandor::kChannelLayouts, false,       false,      Ulvandor::kUniqueId,
                                                  Ulvandor::kVersion};
  return kDescription;
}
#endif
