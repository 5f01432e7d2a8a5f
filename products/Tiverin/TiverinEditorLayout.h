#pragma once
// The images of Tiverin's editor by resource identifier, each at its drawn size with its frames
// stacked top to bottom (the editor has one size).
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace tiverin {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgDim = 103,
  kImgVolumeKnob = 105,
  kImgProcessingMode = 106,
  kImgSlopes = 107,
  kImgLFMute = 108,  // to kImgHFMute = 112, band by band
  kImgLFSolo = 113,  // to kImgHFSolo = 117
  kImgMonitorL = 118,
  kImgMonitorR = 119,
  kImgMonitorM = 120,
  kImgMonitorS = 121,
  kImgCrossoverKnob1 = 122,  // to kImgCrossoverKnob4 = 125
  kImgBypass = 126,
  kImgMonitorCenter = 127,
  kImgRoute = 128,
};

std::span<const SkinImageEntry> EditorImages() noexcept;

}  // namespace tiverin
