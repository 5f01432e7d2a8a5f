#pragma once
// The images of Brivant's editor by resource identifier, each stored at twice its size in editor
// units with its frames stacked top to bottom, and the editor's control groups.
#include "framework/graphics/core/SkinImageTable.h"

namespace brivant {

enum EditorImageId : int {
  kImgFennick = 101,
  kImgAutoRelease = 102,
  kImgBgDefault = 103,
  kImgHfType = 104,
  kImgLfType = 105,
  kImgOnOff = 106,
  kImgMeterButton = 107,
  kImgBypass = 108,
  kImgChannelMode = 109,
  kImgClipLamp = 110,
  kImgCompType = 111,
  kImgDeesserType = 112,
  kImgEqSelector = 113,
  kImgFader = 114,
  kImgGrMeter = 116,
  kImgGrMeter1 = 117,
  kImgKnobLargeGrey = 118,
  kImgKnobMedBlack = 119,
  kImgKnobMedBlue = 120,
  kImgKnobMedRed = 121,
  kImgKnobMiniBlack = 122,
  kImgKnobSmallBlack = 123,
  kImgKnobSmallRed = 125,
  kImgKnobSmallWhite = 126,
  kImgLink = 127,
  kImgModuleSelector = 128,
  kImgMonitorMode = 129,
  kImgMonitorPlacement = 130,
  kImgOs2x = 131,
  kImgOverlayCompressor = 132,
  kImgOverlayDeesser = 133,
  kImgOverlayGate = 134,
  kImgOverlayLimiter = 135,
  kImgOverlaySideChain = 136,
  kImgOverlaySideChain1 = 137,
  kImgOverlaySaturation = 138,
  kImgPhase = 139,
  kImgPresets = 140,
  kImgNext = 141,
  kImgPrevious = 142,
  kImgRoute = 143,
  kImgRouteOnOff = 144,
  kImgSatMode = 145,
  kImgSideChainHc = 146,
  kImgSideChainSlopes = 147,  // "drop_slopes", as 151
  kImgSideChainLc = 148,
  kImgSideChainSource = 149,
  kImgSideChainMonitor = 150,
  kImgEqSlopes = 151,
  kImgSolo = 152,
  kImgSwitch = 153,
  kImgVuBase = 155,
  kImgVuGlass = 156,
  kImgVuLamp = 157,
  kImgVuNeedle = 158,
  kImgVuNeedle1 = 159,
  kImgVuOff = 160,
  kImgBgAmber = 161,
  kImgBgBlack = 162,
  kImgBgRed = 163,
  kImgThemes = 164,
  kImgRouteSolo = 165,
  kImgEqBandSolo = 166,
  kImgOverlayDeesser1 = 167,
  kImgGrMeter2 = 168,
  kImgSatStages = 169,
  kImgDeesserListen = 170,
  kImgGrMeterBase = 173,
  kImgOs4x = 174,
};

using EditorImage = SkinImageEntry;
const EditorImage* FindEditorImage(int id) noexcept;  // null for an id the editor does not load
std::span<const EditorImage> EditorImages() noexcept;

// The pages of the EQ and module areas, one control group each.
enum PageGroup : int {
  kEq1Group,
  kEq2Group,
  kComp1Group,
  kComp2Group,
  kGate1Group,
  kGate2Group,
  kDeesser1Group,
  kDeesser2Group,
  kLimit1Group,
  kLimit2Group,
  kSatGroup,
  kPageGroups,
};

// The parts of one VU meter in its entry of the index fields.
enum VuPart : int {
  kVuPartBase,
  kVuPartOff,
  kVuPartNeedle,
  kVuPartNeedle1,
  kVuPartLamp,
  kVuPartLeftText,
  kVuPartReferenceText,
  kVuPartModeText,
  kVuPartRightText,
  kVuParts,
};

// The channel controls whose indices the editor keeps.
enum ChannelControl : int {
  kChannelPhaseRight,
  kChannelInRight,
  kChannelInLink,
  kChannelOutRight,
  kChannelOutLink,
  kChannelMonitorMode,
  kChannelMonitorPlacement,
  kChannelControls,
};

}  // namespace brivant
