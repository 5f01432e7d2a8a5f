/*
 * Builds, at compile time if wanted, a table that ties each image id to a resource path, a frame
 * count and a pixel size. The rows hold the size at scale 1, the height covering the whole stack
 * of frames, and the function multiplies both sizes by the scale before it returns the table by
 * value. Ids, rows and the entry count have to change together.
 */
#pragma once
// The editor images both twelve-band equalisers (Pellinor, Orrisan) are skinned with: their
// resource ids and their table at the size a product stores them, each product drawing its own.
#include <array>
#include <cstddef>

#include "framework/graphics/core/SkinImageTable.h"

// The numbers are written out because they are resource ids: a new image takes a free number and
// leaves the others as they are.
enum EqEditorImageId : int {
  kImgBackground = 101,
  kImgLargeBackground = 102,
  kImgOsMode = 103,
  kImgBandOnOff = 104,
  // This strip and the slope's have 16 frames, as many as "Type" and "Slope" have values; a
  // further value would need a further frame.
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
  // The four that follow have no names of their own and are reached by adding 1 to 4, so 123 to
  // 126 are taken and the next name starts at 127.
  kImgShowCurveAll = 122,  // then left, right, mid and side
  kImgMeterLit = 127,
  kImgMeterUnlitA = 128,
  kImgMeterUnlitB = 129,
  kImgMeterMode = 130,
  kImgPeakLed = 131,
  kImgMeterChannelMode = 132,
  kImgFennick = 133,
  // 134 is not used by the table, so the ids do not run without a gap and an id less 101 is not a
  // reliable row index.
  kImgBandSolo = 135,
};

// Thirty names and the four unnamed curve buttons. More rows than this do not compile; fewer would
// leave entries without an image at the end of the array.
inline constexpr size_t kEqEditorImageCount = 34;

// The images at scale times their drawn size; frames are stacked top to bottom.
constexpr std::array<SkinImageEntry, kEqEditorImageCount> EqEditorImages(int scale) noexcept {
  // The outer braces are the std::array's, the inner ones its built-in array's. Each height
  // divides evenly by its frame count: the knobs' 2828 over 101 frames gives 28 pixels a frame.
  std::array<SkinImageEntry, kEqEditorImageCount> images{{
      {kImgBackground, "resources/img/background.png", 1, 872, 632},
      {kImgLargeBackground, "resources/img/background1.png", 1, 872, 632},
      {kImgOsMode, "resources/img/selector_os.png", 3, 60, 60},
      {kImgBandOnOff, "resources/img/simple_knob.png", 2, 36, 32},
      {kImgBandType, "resources/img/filter_selector.png", 16, 60, 320},
      {kImgBandSlope, "resources/img/selector_slope.png", 16, 60, 320},
      {kImgFilterMode, "resources/img/selector_filtermode.png", 7, 100, 140},
      {kImgChannel, "resources/img/filter_source.png", 5, 60, 100},
      {kImgPhase, "resources/img/selector_phaseinvert.png", 2, 60, 40},
      {kImgFreeze, "resources/img/Freeze.png", 2, 44, 68},
      {kImgAnalyserReset, "resources/img/Reset.png", 2, 44, 68},
      {kImgBypass, "resources/img/bypass.png", 2, 44, 68},
      {kImgBandFrame, "resources/img/bandframe.png", 2, 62, 352},
      {kImgPresetButton, "resources/img/button_presets.png", 2, 23, 46},
      {kImgPreviousPreset, "resources/img/button_previous.png", 2, 23, 46},
      {kImgNextPreset, "resources/img/button_next.png", 2, 23, 46},
      {kImgLargeScope, "resources/img/resize_button.png", 2, 16, 32},
      {kImgAnalyserOptions, "resources/img/setup_button.png", 2, 16, 32},
      {kImgLinkEq, "resources/img/linkEQ.png", 2, 20, 32},
      {kImgScaleKnob, "resources/img/scale.png", 101, 60, 2828},
      {kImgOffsetKnob, "resources/img/offset.png", 101, 60, 2828},
      {kImgShowCurveAll, "resources/img/showcurveall.png", 2, 16, 32},
      {kImgShowCurveAll + 1, "resources/img/showcurveleft.png", 2, 16, 32},
      {kImgShowCurveAll + 2, "resources/img/showcurveright.png", 2, 16, 32},
      {kImgShowCurveAll + 3, "resources/img/showcurvemid.png", 2, 16, 32},
      {kImgShowCurveAll + 4, "resources/img/showcurveside.png", 2, 16, 32},
      {kImgMeterLit, "resources/img/meter1_in_a.png", 1, 30, 216},
      {kImgMeterUnlitA, "resources/img/meter2_in_n.png", 1, 30, 216},
      {kImgMeterUnlitB, "resources/img/meter2_gr_n1.png", 1, 30, 216},
      {kImgMeterMode, "resources/img/mastermetermode.png", 5, 50, 80},
      {kImgPeakLed, "resources/img/peak_LED.png", 11, 30, 66},
      {kImgMeterChannelMode, "resources/img/mastermetechannelrmode.png", 6, 56, 108},
      {kImgFennick, "resources/img/fennick.png", 3, 66, 60},
      {kImgBandSolo, "resources/img/solo_knob.png", 2, 18, 28},
  }};
  // The frame count stays, as a larger image holds the same frames drawn bigger. At scale 2 the
  // type selector goes from 60 by 320 to 120 by 640, its 16 frames from 20 to 40 pixels high.
  for (SkinImageEntry& image : images) {
    image.width *= scale;
    image.height *= scale;
  }
  return images;
}
