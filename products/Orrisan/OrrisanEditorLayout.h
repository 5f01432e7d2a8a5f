#pragma once
// The editor's image resources (EqEditorImages.h), stored at their drawn size (the editor has
// no GUI scale), and the places that the view switch moves.
#include <span>

#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/SkinImageTable.h"
#include "products/Pellinor/dsp/EqEditorImages.h"

namespace orrisan {

extern const std::span<const SkinImageEntry> kEditorImages;

// The display and the curve buttons under it, in the compact and the large view.
inline const IBounds kScopeBounds(92, 84, 789, 428), kLargeScopeBounds(92, 84, 789, 604);
inline constexpr int kCurveToggleX[5] = {709, 725, 741, 757, 773};
inline constexpr int kCurveToggleY = 435, kLargeCurveToggleY = 612;
// Band b's column lies kBandColumnStep * b to the right of band 1's.
inline constexpr int kBandColumnStep = 64;

}  // namespace orrisan
