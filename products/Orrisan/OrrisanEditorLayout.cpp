/*
 * Supplies the editor's image table; the span only points at kImages, whose static lifetime keeps
 * it valid.
 */
#include "products/Orrisan/OrrisanEditorLayout.h"

namespace orrisan {

namespace {

constexpr auto kImages = EqEditorImages(1);

}  // namespace

const std::span<const SkinImageEntry> kEditorImages{kImages};

}  // namespace orrisan
