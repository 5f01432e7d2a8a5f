#pragma once
// The editor's image resources, stored at their drawn size (the editor has no GUI scale), and
// the places that the view switch moves.
#include <span>

#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/SkinImageTable.h"

namespace orrisan {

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
  kImgMeterLit = 127,
  kImgMeterUnlitA = 128,
  kImgMeterUnlitB = 129,
  kImgMeterMode = 130,
  kImgPeakLed = 131,
  kImgMeterChannelMode = 132,
  kImgFennick = 133,
  kImgBandSolo = 135,
};

extern const std::span<const SkinImageEntry> kEditorImages;

// The display and the curve buttons under it, in the compact and the large view.
inline const IBounds kScopeBounds(92, 84, 789, 428), kLargeScopeBounds(92, 84, 789, 604);
inline constexpr int kCurveToggleX[5] = {709, 725, 741, 757, 773};
inline constexpr int kCurveToggleY = 435, kLargeCurveToggleY = 612;
// Band b's column lies kBandColumnStep * b to the right of band 1's.
inline constexpr int kBandColumnStep = 64;

}  // namespace orrisan
