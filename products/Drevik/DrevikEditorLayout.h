#pragma once
// The images of Drevik's skin by their resource identifiers, and the file, frame count and stored
// size of each (drawn at that size: Drevik has one).
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace drevik {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgPrevious = 102,
  kImgNext = 103,
  kImgKnobBig = 104,
  kImgKnobSmall = 105,
  kImgMeterModeButton = 107,
  kImgOsButton = 108,
  kImgVuBase = 109,
  kImgVuGlass = 110,
  kImgVuNeedle = 111,
  kImgVuHoldNeedle = 112,
  kImgVuLabel = 115,
  kImgSwitch = 116,
};

using EditorImage = SkinImageEntry;
const EditorImage* FindEditorImage(int id) noexcept;  // null for an id the editor does not load
std::span<const EditorImage> EditorImages() noexcept;  // every one

}  // namespace drevik
