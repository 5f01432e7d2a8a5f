// The product of this plug-in file.
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/core/ProductFactory.h"
#include "products/Halvora/Halvora.h"

// Gives the framework its way into this plug-in: a maker of the product object and, under a
// format's macro, one constant description for that format, built on the first call and kept until
// the program ends. A failed allocation returns null instead of throwing. The RTAS and AAX
// descriptions take the same Halvora::kChannelLayouts but each spell out the product code, so a
// new code has to be entered in both.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Halvora(hostContext); }

#if defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/RtasConfiguration.h"

// What the RTAS build declares before any instance exists.
const RtasConfiguration& RtasProductConfiguration() {
  static const RtasConfiguration kConfiguration{"Halvora", FourCharCode("QV29"), Halvora::kChannelLayouts,
                                                "SoundField", false, false};
  return kConfiguration;
}
#endif

#if defined(QF_FORMAT_APP)
#include "app/standalone/StandaloneApp.h"

const StandaloneBuild& StandaloneBuildConstants() {
  // The version is a literal here, while the AAX description takes Halvora::kVersion, so the two
  // are changed separately.
  static const StandaloneBuild build{"Halvora", 10, Halvora::kEditorWidth, Halvora::kEditorHeight, "2.0.5"};
  return build;
}
#endif

#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"

// What the AAX file tells the host at registration.
const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{"Halvora", "Quenfield", "Halvora", "SoundField",
                                                  Halvora::kChannelLayouts, false, false, FourCharCode("QV29"),
                                                  Halvora::kVersion};
  return kDescription;
}
#endif
