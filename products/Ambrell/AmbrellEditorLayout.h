#pragma once
// The images of Ambrell's skin by their resource identifiers, with the file, frame count and
// stored size of each (drawn at that size: Ambrell has one).
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace ambrell {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgKnobBlack = 103,
  kImgKnobGrey = 104,
  kImgKnobRed = 105,
  kImgKnobWhite = 106,
  kImgLink = 107,
  kImgButton = 108,
  kImgFader = 109,
  kImgFilterModes = 110,
  kImgRiderOnOff = 111,
  kImgLedClip = 112,
  kImgLedIdle = 113,
  kImgLedRide = 114,
  kImgInOut = 115,
  kImgNeedle = 116,
  kImgNeedleHold = 117,
  kImgGlassLevel = 118,
  kImgGlassGain = 119,
  kImgGlassInactive = 120,
  kImgPresets = 121,
  kImgPrevious = 122,
  kImgNext = 123,
  kImgAutomation = 124,
  kImgButtonGreyLed = 125,
  kImgNeedleLevel = 126,
  kImgSideChain = 127,
};

using EditorImage = SkinImageEntry;
const EditorImage* FindEditorImage(int id) noexcept;   // null for an id the editor does not load
std::span<const EditorImage> EditorImages() noexcept;  // every one

}  // namespace ambrell
