#pragma once
// The images of Nyssar's editor by resource identifier, each at its drawn size with its frames
// stacked top to bottom (the editor has one size).
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace nyssar {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgPrevious = 102,
  kImgNext = 103,
  kImgPanKnob = 104,
  kImgExchange = 105,
  kImgPanLaw = 106,
  kImgOnOff = 107,
  kImgPanButton = 108,
  kImgMono2StereoKnob = 110,
  kImgStereoWidthKnob = 111,
  kImgPanSpeedKnob = 112,
  kImgCorrelationBar = 113,
  kImgCorrelationScale = 114,
  kImgSlider = 115,
  kImgDisplayOff = 117,
};

std::span<const SkinImageEntry> EditorImages() noexcept;

// The pan buttons' top-left corners, in the order of their commands (kCommandPanCentre on).
inline constexpr int kPanButtonPlaces[][2] = {{121, 387}, {88, 508},  {154, 508}, {153, 396}, {177, 419}, {186, 452},
                                              {177, 485}, {89, 396},  {65, 419},  {56, 452},  {65, 485}};

}  // namespace nyssar
