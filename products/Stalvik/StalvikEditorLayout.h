#pragma once
// The images of Stalvik's skin by their resource identifiers, and the file, frame count and
// stored size of each (drawn at that size: Stalvik has one).
#include "framework/graphics/core/SkinImageTable.h"

namespace stalvik {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgHfType = 103,
  kImgButton = 104,
  kImgLed = 105,
  kImgVuButton = 106,
  kImgLamp = 107,
  kImgFader = 108,
  kImgLpSlope = 109,  // "HPslope.png": the low-pass slope switch
  kImgKnobBigBlack = 110,
  kImgKnobBigGrey = 111,
  kImgKnobBlue = 112,
  kImgKnobGrey = 113,
  kImgKnobRed = 114,
  kImgHpSlope = 115,  // "LPslope.png": the high-pass slope switch
  kImgOs = 116,
  kImgPhase = 117,
  kImgSwitch = 118,
  kImgVuBase = 119,
  kImgVuGlass = 120,
  kImgVuNeedle = 121,
  kImgLfType = 122,
  kImgVuPeakNeedle = 125,
  kImgSaturationSwitch = 126,
  kImgPresets = 127,
  kImgPrevious = 128,
  kImgNext = 129,
  kImgAnalogSwitch = 130,
  kImgRoutingMenu = 131,
  kImgRoutingLed = 132,  // "buttonled.png" under a second identifier
  kImgGateMode = 133,
};

using EditorImage = SkinImageEntry;
const EditorImage* FindEditorImage(int id) noexcept;  // null for an id the editor does not load

}  // namespace stalvik
