#pragma once
// The images of Heskel's editor by resource identifier, each at its drawn size with its frames
// stacked top to bottom (the editor has one size).
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace heskel {

enum EditorImageId : int {
  kImgBackground = 101,
};

std::span<const SkinImageEntry> EditorImages() noexcept;

}  // namespace heskel
