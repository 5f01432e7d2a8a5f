#pragma once
// The images of Fennick's skin by their resource identifiers, with file, frame count and stored
// size (drawn at that size: the editor has one).
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace fennick {

enum EditorImageId : int {
  kImgBackgroundSender = 101,
  kImgBackgroundReceiver = 102,
  kImgDrive = 104,
  kImgRole = 112,
  kImgLatencyField = 113,
  kImgReset = 114,
  kImgBalance = 115,
  kImgSenderLed = 116,
  kImgReceiverLed = 117,
  kImgClr = 119,
  kImgSto = 120,
  kImgMeasureMode = 125,
  kImgAutolink = 126,
  kImgChannelField = 127,
  kImgDeltaMonitor = 128,
  kImgWindowField = 130,
  kImgPdc = 131,
  kImgReferenceField = 132,
  kImgActive = 133,
  kImgAbfx = 134,
  kImgManual = 135,
  kImgAuto = 136,
  kImgGainStage = 137,
  kImgInverse = 138,
  kImgSnapshot1 = 139,  // to 142
  kImgHelpPage = 143,
  kImgDisableStorage = 144,
};

std::span<const SkinImageEntry> EditorImages() noexcept;

}  // namespace fennick
