#pragma once
// The editor's image resources.
#include "framework/graphics/core/SkinImageTable.h"

namespace morvane {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgOsMode = 103,
  kImgBandOnOff = 104,
  kImgBandType = 105,
  kImgBandSlope = 106,
  kImgFilterMode = 107,
  kImgBandChannel = 108,
  kImgBypass = 112,
  kImgPresetButton = 114,
  kImgPreviousPreset = 115,
  kImgNextPreset = 116,
  kImgAnalyserOptions = 118,
  kImgMeterBar = 127,
  kImgMeterBackLeft = 128,
  kImgMeterBackRight = 129,
  kImgMeterMode = 130,
  kImgPeakLed = 131,
  kImgMeterChannelMode = 132,
  kImgFennick = 133,
  kImgBandSolo = 135,
  kImgDelta = 136,
  kImgQuality = 137,
  kImgAnalyzerMode = 138,
  kImgSideChain = 139,
  kImgPreFilter = 140,
  kImgBandPanel = 141,
  kImgFilterNumber = 142,
  kImgShowFilter = 143,
  kImgThreshold = 144,
  kImgZoomOut = 145,
  kImgZoomIn = 146,
  kImgNextFilter = 147,
  kImgPreviousFilter = 148,
  kImgAbSwitch = 149,
  kImgCopyAtoB = 150,
  kImgCopyBtoA = 151,
};

// Stored at twice the drawn size at GUI scale 1.
using EditorImage = SkinImageEntry;
extern const EditorImage kEditorImages[];
extern const int kEditorImageCount;
const EditorImage* FindEditorImage(int id) noexcept;  // null for an id the editor does not load

}  // namespace morvane
