#pragma once
// The editor's image resources, stored at twice the drawn size at GUI scale 1.
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace pellinor {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgLargeBackground = 102,
};

extern const std::span<const SkinImageEntry> kEditorImages;

}  // namespace pellinor
