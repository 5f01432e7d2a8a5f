#pragma once
// The editor's image resources (EqEditorImages.h and its own), stored at twice the drawn size at
// GUI scale 1.
#include <span>

#include "framework/graphics/core/SkinImageTable.h"
#include "products/Pellinor/dsp/EqEditorImages.h"

namespace pellinor {

// Pellinor's own, after the shared ones.
enum PellinorImageId : int {
  kImgZoomOut = 136,
  kImgZoomIn = 137,
  kImgZoomReset = 138,
};

extern const std::span<const SkinImageEntry> kEditorImages;

}  // namespace pellinor
