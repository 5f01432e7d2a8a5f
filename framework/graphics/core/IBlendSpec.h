#pragma once
// How a drawing lands: mode 1 copies ignoring the source's alpha, 2 adds by it, 3 is a colour
// dodge by it; any other mode copies by it. The weight is the opacity (1.0 normal).
#include <cstdint>

#include "platform/graphics/RasterDraw.h"

struct IBlendSpec {
  int32_t mode = 0;
  float weight = 1.0f;

  IBlendSpec() noexcept = default;
  IBlendSpec(int32_t m, float w) noexcept : mode(m), weight(w) {}

  int RasterMode() const noexcept {
    switch (mode) {
      case 1: return platform::kRasterCopy;
      case 2: return platform::kRasterAdd | platform::kRasterUseAlpha;
      case 3: return platform::kRasterDodge | platform::kRasterUseAlpha;
      default: return platform::kRasterCopy | platform::kRasterUseAlpha;
    }
  }
  // A drawing without a blend spec copies by the source's alpha at weight 1.
  static int RasterModeOf(const IBlendSpec* blend) noexcept { return blend ? blend->RasterMode() : IBlendSpec().RasterMode(); }
  static float WeightOf(const IBlendSpec* blend) noexcept { return blend ? blend->weight : 1.0f; }
};
