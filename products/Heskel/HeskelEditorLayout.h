#pragma once
// The images of Heskel's editor by resource identifier, each at its drawn size with its frames
// stacked top to bottom (the editor has one size).
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace heskel {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgQuality = 103,
  kImgValueField = 104,
  kImgClipProtection = 105,
  kImgActive = 106,
  kImgClipLed = 107,
  kImgSlope = 108,
  kImgChannels = 109,  // the channel mode's and the monitor's menus
  kImgUnitGain = 110,
  kImgLimit = 111,
  kImgMix = 112,
  kImgGain = 113,
  kImgUnused = 114,  // shipped with the skin, shown by no control
  kImgFilterMode = 115,
};

std::span<const SkinImageEntry> EditorImages() noexcept;

}  // namespace heskel
