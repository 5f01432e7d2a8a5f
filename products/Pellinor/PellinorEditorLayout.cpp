#include "products/Pellinor/PellinorEditorLayout.h"

namespace pellinor {

namespace {

constexpr SkinImageEntry kImages[] = {
    {kImgBackground, "resources/img/background.png", 1, 1744, 1264},
    {kImgLargeBackground, "resources/img/background1.png", 1, 1744, 1264},
};

}  // namespace

const std::span<const SkinImageEntry> kEditorImages{kImages};

}  // namespace pellinor
