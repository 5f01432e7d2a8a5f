#pragma once
// The editor's image resources, stored at twice the drawn size at GUI scale 1.
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace pellinor {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgLargeBackground = 102,
  kImgOsMode = 103,
  kImgBandOnOff = 104,
  kImgBandType = 105,
  kImgBandSlope = 106,
  kImgFilterMode = 107,
  kImgChannel = 108,  // the band channel selectors and the analyser mode selector
  kImgPhase = 109,
  kImgFreeze = 110,
  kImgAnalyserReset = 111,
  kImgBypass = 112,
  kImgBandFrame = 113,
  kImgPresetButton = 114,
  kImgPreviousPreset = 115,
  kImgNextPreset = 116,
  kImgLargeScope = 117,
  kImgAnalyserOptions = 118,
  kImgLinkEq = 119,
  kImgScaleKnob = 120,
  kImgOffsetKnob = 121,
  kImgShowCurveAll = 122,  // then left, right, mid and side
  kImgMeterTrack = 127,
  kImgMeterFillA = 128,
  kImgMeterFillB = 129,
  kImgMeterMode = 130,
  kImgPeakLed = 131,
  kImgMeterChannelMode = 132,
  kImgFennick = 133,
  kImgBandSolo = 135,
  kImgZoomOut = 136,
  kImgZoomIn = 137,
  kImgZoomReset = 138,
};

extern const std::span<const SkinImageEntry> kEditorImages;

}  // namespace pellinor
