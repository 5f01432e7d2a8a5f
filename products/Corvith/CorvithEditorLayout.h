#pragma once
// The images of Corvith's skin by their resource identifiers, and the file, frame count and
// stored size of each (drawn at that size: the editor has one).
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace corvith {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgSwitch = 102,        // "ob_button_small.png": the on/off switches
  kImgMakeUpButton = 103,  // "ob_button1_small.png": the make-up from the output peak
  kImgChannelMode = 104,
  kImgMonitor = 106,
  kImgSlope = 107,
  kImgGainMeter = 108,
  kImgLevelMeter = 109,
  kImgThresholdHandle = 110,
  kImgThresholdTrack = 111,
  kImgOversampling1 = 112,  // to 115: 1x, 2x, 4x, 8x
  kImgOversampling8 = 115,
  kImgTransferBottom = 116,
  kImgTransferDraw = 117,
  kImgTransferTop = 118,
  kImgStepBottom = 119,
  kImgStepDraw = 120,
  kImgStepTop = 121,
  kImgClipLamp = 122,
  kImgValueField = 123,
  kImgSmallValueField = 124,
  kImgDetectorSource = 125,
  kImgCompType = 126,
  kImgDetection = 127,
  kImgGainStage = 129,
  kImgPresets = 131,
  kImgPrevious = 132,
  kImgNext = 133,
};

std::span<const SkinImageEntry> EditorImages() noexcept;

}  // namespace corvith
