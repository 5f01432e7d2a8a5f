// What Corvith's AAX file tells the host at registration: a mono and a stereo stem, each with a
// mono side-chain input.
#if defined(QF_FORMAT_AAX)
#include "framework/formats/aax/AaxProductDescription.h"
#include "products/Corvith/Corvith.h"

const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{Corvith::kEffectName,     "Quenfield", "Corvith", "Dynamics",
                                                  Corvith::kChannelLayouts, true,        false,     Corvith::kUniqueId,
                                                  Corvith::kVersion};
  return kDescription;
}
#endif
