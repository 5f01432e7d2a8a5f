#pragma once
// The editor's image resources, stored at twice their drawn size.
#include "framework/graphics/core/SkinImageTable.h"

namespace vardune {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgBackgroundLarge = 102,
  kImgOsMode = 103,
  kImgBandActive = 107,
  kImgValue = 108,
  kImgBandType = 109,
  kImgChannelMode = 111,
  kImgAllSet = 113,
  kImgAllChange = 114,
  kImgMeterLit = 115,
  kImgInputMeter = 116,
  kImgGrMeterLit = 117,
  kImgGrMeter12 = 118,
  kImgThresholdMarker = 119,
  kImgBypass = 120,
  kImgAnalyserReset = 121,
  kImgFreeze = 122,
  kImgBandSolo = 128,
  kImgSideChain = 129,
  kImgPresetButton = 132,
  kImgPreviousPreset = 133,
  kImgNextPreset = 134,
  kImgLinkEq = 135,
  kImgAnalyserOptions = 136,
  kImgShowCurve = 140,  // then left, right, mid, side
  kImgLargeScope = 145,
  kImgBandFrame = 146,
  kImgGrMeter6 = 148,
  kImgGrMeter3 = 149,
  kImgMeterMode = 150,
  kImgPeakLed = 151,
  kImgMeterChannelMode = 152,
  kImgMainMeterIn = 153,
  kImgMainMeterOut = 154,
  kImgFennick = 155,
  kImgMonitor = 156,
  kImgZoomOut = 157,
  kImgZoomIn = 158,
  kImgViewReset = 159,
};

using EditorImage = SkinImageEntry;
const EditorImage* FindEditorImage(int id) noexcept;  // null for an id the editor does not load

}  // namespace vardune
