#pragma once
// The images of Lurasol's skin by their resource identifiers, with the file, frame count and
// stored size of each (drawn at that size: Lurasol has one), and the reference line's text.
#include <span>
#include <string>
#include <string_view>

#include "framework/graphics/core/SkinImageTable.h"

namespace lurasol {

enum EditorImageId : int {
  kImgBackground = 101,
  kImgCaptureButton = 102,
  kImgBypassButton = 103,
  kImgMatchStateButton = 104,
  kImgReferenceKnob = 105,
  kImgActivityBox = 106,
  kImgAdSwitch = 107,
  kImgCaptureLed = 109,
  kImgClipLed = 110,
  kImgLevelKnob = 111,
  kImgNeedle = 112,
  kImgAbout = 113,
  kImgMatchButton = 114,
};

using EditorImage = SkinImageEntry;
const EditorImage* FindEditorImage(int id) noexcept;   // null for an id the editor does not load
std::span<const EditorImage> EditorImages() noexcept;  // every one

// "Custom Style: " and the reference's name; a text of 46 characters or more is cut to its first
// 41 and "...".
std::string ReferenceLine(std::string_view name);

}  // namespace lurasol
