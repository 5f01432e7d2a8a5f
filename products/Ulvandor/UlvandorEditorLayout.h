#pragma once
// The images of Ulvandor's skin by their resource identifiers, with the file, frame count and
// stored size of each (drawn at that size: the editor has one), and where the channel strips lie.
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace ulvandor {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgSendBackground = 102,
  kImgModButton = 103,
  kImgMuteButton = 104,
  kImgSoloButton = 105,
  kImgMonoButton = 106,
  kImgSpeechButton = 107,
  kImgMixMode = 108,
  kImgPluginMode = 109,
  kImgMeter = 110,
  kImgPriorityLed = 112,
  kImgMeterMaximum = 113,
  kImgMeterThreshold = 114,
  kImgSettingKnob = 115,
  kImgPreDelay = 116,
  kImgPrevious = 117,
  kImgNext = 118,
  kImgBypassButton = 119,
  kImgChannelCount = 120,
  kImgGroupButton = 121,
  kImgGainKnob = 122,
  kImgAutomationButton = 125,
  kImgGroupOverlay = 127,
  kImgChannelOverlay = 128,
};

// Eight strips a group, this far apart; channels 9 to 16 lie over channels 1 to 8.
inline constexpr int kStripsShown = 8, kStripPitch = 97;

using EditorImage = SkinImageEntry;
const EditorImage* FindEditorImage(int id) noexcept;  // null for an id the editor does not load
std::span<const EditorImage> EditorImages() noexcept;  // every one

}  // namespace ulvandor
