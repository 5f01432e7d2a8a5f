#pragma once
// The images of Palomet's skin by their resource identifiers, and the file, frame count and
// stored size of each (drawn at that size: Palomet has one).
#include <span>

#include "framework/graphics/core/SkinImageTable.h"

namespace palomet {

enum EditorImageId : int {
  kImgBackplane = 102,
  kImgLevelKnob49 = 104,
  kImgLevelKnob91 = 105,
  kImgFrequencyKnob = 106,
  kImgSensitivityKnob = 107,
  kImgScopeBack = 116,
  kImgScopePlane = 117,
  kImgScopeFront = 118,
  kImgButton = 119,
  kImgScopeKnob = 120,
  kImgResetButton = 121,
  kImgInputMode = 122,
};

using EditorImage = SkinImageEntry;
const EditorImage* FindEditorImage(int id) noexcept;   // null for an id the editor does not load
std::span<const EditorImage> EditorImages() noexcept;  // every one

}  // namespace palomet
