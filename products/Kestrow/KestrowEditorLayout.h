#pragma once
// The images of Kestrow's editor by resource identifier, each at its drawn size (the editor has
// one size), frames stacked top to bottom but for the two meters', side by side.
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace kestrow {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgLevelMeter = 103,      // 73 frames side by side
  kImgReductionMeter = 104,  // 61 frames side by side
  kImgClipLight = 105,
  kImgThresholdKnob = 106,
  kImgDetection = 107,
  kImgOversampling = 108,
  kImgAutoRelease = 109,
  kImgCeilingKnob = 110,
  kImgLinkKnob = 111,
  kImgCharacterKnob = 112,
  kImgDynamicsKnob = 113,
  kImgAttackKnob = 114,
  kImgReleaseKnob = 115,
  kImgMonitor = 117,
  kImgPresets = 118,
  kImgPrevious = 119,
  kImgNext = 120,
  kImgChannelMode = 121,
  kImgClipMode = 122,
  kImgLoudnessMode = 123,
  kImgLoudnessSync = 124,
  kImgLoudnessReset = 125,
  kImgDriveKnob = 126,
  kImgThresholdPanel = 127,
  kImgDrivePanel = 128,
  kImgDriveMode = 129,
  kImgLinkButton = 140,
};

// Stored sizes: whole images (frames included).
std::span<const SkinImageEntry> EditorImages() noexcept;
// Whether the image's frames lie side by side.
bool EditorImageIsHorizontal(int id) noexcept;

}  // namespace kestrow
