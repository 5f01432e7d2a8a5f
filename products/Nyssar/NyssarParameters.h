#pragma once
// Nyssar's fifteen parameters by their enumerators, the editor's command codes and the
// parameters that presets carry.
#include <iterator>

#include "framework/core/PresetParamEntry.h"

namespace nyssar {

enum Param : int {
  kMono2Stereo_offon = 0,
  kMono2StereoStrength_pct = 1,
  kStereoWidth_offon = 2,
  kStereoWidthStrength_pct = 3,
  kPan_offon = 4,
  kPanPosition_pct = 5,
  kPanLaw = 6,
  kPanSpeed = 7,
  kSpectralPan_offon = 8,
  kSpectralPanXOverFreq_hz = 9,
  kBassFocus_offon = 10,
  kBassFocusXOverFreq_hz = 11,
  kZoomLevel = 12,
  kDisplay_offon = 13,
  kUpdateSpeed_pct = 14,
  kNumParams = 15,
};

// The pan laws, as "Pan Law" numbers them.
enum PanLawIndex : int {
  kLinearLaw = 0,
  kLaw0dB = 1,
  kLawMinus2_5dB = 2,
  kLawMinus3dB = 3,
  kLawMinus4_5dB = 4,
  kLawMinus6dB = 5
};

// What the editor's controls that are bound to no parameter send.
enum Command : int {
  kCommandRebuildPresetList = 17,  // a user preset was saved
  kCommandSaveDefaultPreset = 18,
  kCommandMirrorPan = 20,  // the exchange button: the position to the other side
  kCommandPanCentre = 21,  // 21 to 31: the pan buttons, kPanButtonPositions in order
  kCommandLastPanButton = 31,
};

// The position each pan button sets, from kCommandPanCentre on.
inline constexpr double kPanButtonPositions[] = {0, -120, 120, 25, 50, 75, 100, -25, -50, -75, -100};
static_assert(kCommandPanCentre + int(std::size(kPanButtonPositions)) - 1 == kCommandLastPanButton);

// The parameters a preset carries: all but the pan position and the three of the display, which a
// preset leaves as they are.
extern const PresetParamEntry kPresetParameterTable[];

}  // namespace nyssar
