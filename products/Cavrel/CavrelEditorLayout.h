#pragma once
// The editor's images: each theme's set (resource id theme x 100 + k, theme 1 "White" to 5
// "Deluxe"; the fifth theme has a switch image more, so its ids from the switches on count one
// further) and the four every theme shares, all at four image pixels a unit.
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace cavrel {

// A theme's images in the order of their ids.
enum ThemeImage : int {
  kImgBackground,
  kImgPpmBackground,
  kImgVuInset,
  kImgFrame,
  kImgNeedle,
  kImgRedNeedle,
  kImgCurrentLabel,
  kImgMaxLabel,
  kImgMeterMode,
  kImgOverLamp,
  kImgGuiSize,
  kImgProcessingMode,
  kImgPreGain,
  kImgOnOff,        // "Deluxe": the upper switch's; its lower one is kImgOnOffBottom
  kImgRedNeedleMode,
  kImgProcessingMode1,
  kImgFrameAdd,
  kImgPresetMenu,
  kImgNextPreset,
  kImgPreviousPreset,
  kImgStripDouble,
  kImgStripSingle,
  kImgLinkGain,
  kImgGainMatch,
  kImgOnOffBottom,  // "Deluxe" only
};

inline constexpr int kImgThemes = 700, kImgLayout = 701, kImgValueButton = 702, kImgAbout = 703;
inline constexpr double kImageDensity = 4.0;

// The resource id of a theme's image (theme the "Theme" value, 0 to 4).
int ThemeImageId(int theme, ThemeImage image) noexcept;

std::span<const SkinImageEntry> EditorImages() noexcept;

}  // namespace cavrel
