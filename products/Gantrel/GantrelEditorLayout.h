#pragma once
// The images of Gantrel's skin by their resource identifiers, with file, frame count and stored
// size (drawn at that size: the editor has one), and the scale each measuring mode shows.
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace gantrel {

enum EditorImageId : int {
  kImgBackground = 110,
  kImgPresets = 112,
  kImgPrevious = 113,
  kImgNext = 114,
  kImgMeasureMode = 115,
  kImgMatch = 116,
  kImgMatchMode = 117,
  kImgLimiter = 118,
  kImgSync = 119,
  kImgMono = 120,
  kImgBypass = 121,
  kImgReset = 122,
  // Full-window overlays: a title per measuring mode, then a scale per family of modes.
  kImgTitleEbuIl = 130,
  kImgTitleEbuSl = 131,
  kImgTitleRmsIl = 132,
  kImgTitleRmsSl = 133,
  kImgTitleDialog = 134,
  kImgScaleEbu = 135,
  kImgScaleRms = 137,
  kImgScaleDialog = 139,
};

// The scale a measuring mode shows: EBU for both EBU modes, RMS for both RMS modes, else the
// dialogue's (0, 1 and 2, the order of the scale images).
constexpr int ScaleOfMode(int mode) noexcept { return mode < 2 ? 0 : mode < 4 ? 1 : 2; }

std::span<const SkinImageEntry> EditorImages() noexcept;

}  // namespace gantrel
