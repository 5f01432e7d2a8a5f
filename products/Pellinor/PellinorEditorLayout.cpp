/*
 * Joins the shared equaliser images and three zoom button images into one table at compile time,
 * exposed as a span for lookup by id.
 */
#include "products/Pellinor/PellinorEditorLayout.h"

#include <algorithm>
#include <array>

namespace pellinor {

namespace {

constexpr auto kImages = [] {
  std::array<SkinImageEntry, kEqEditorImageCount + 3> images{};
  const auto shared = EqEditorImages(2);
  std::copy(shared.begin(), shared.end(), images.begin());
  images[kEqEditorImageCount] = {kImgZoomOut, "resources/img/zoomminus.png", 2, 32, 64};
  images[kEqEditorImageCount + 1] = {kImgZoomIn, "resources/img/zoomplus.png", 2, 32, 64};
  images[kEqEditorImageCount + 2] = {kImgZoomReset, "resources/img/zoomreset.png", 2, 32, 64};
  return images;
}();

}  // namespace

// The span only views kImages, which has static storage.
const std::span<const SkinImageEntry> kEditorImages{kImages};

}  // namespace pellinor
