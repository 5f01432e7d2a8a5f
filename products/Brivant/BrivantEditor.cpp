// The editor's layout: one canvas of 836 x 740 units times the GUI scale, skinned with images
// stored at twice that resolution. The order of attachment is the painting order.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "framework/graphics/controls/IBackgroundControl.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuTTScaleOS.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Brivant/Brivant.h"
#include "products/Brivant/BrivantEditorLayout.h"
#include "products/Brivant/controls/IClickControl1.h"
#include "products/Brivant/controls/IFaderControlText1.h"
#include "products/Brivant/controls/IMyPopupMenuEmpty.h"
#include "products/Brivant/controls/IMyPopupRoutingMenuBrivant.h"
#include "products/Brivant/controls/IRadioButtonsControl_2.h"
#include "products/Brivant/controls/IRadioButtonsControl_5.h"

using namespace brivant;

namespace {

// Builds the plug-in's window by attaching controls to the graphics object. The positions,
// parameters, pictures and tooltips of the EQ and module panels sit in constant tables; the
// LayoutBuilder methods walk those tables and place the remaining controls by hand. Control
// indices that must be found again later are written into the plug-in's own arrays, and controls
// belonging to one page are collected in its page groups. BuildEditorLayout is the entry point:
// one mode attaches everything, the other rescales what is already there. RebuildGui follows
// either with the visibility pass.
constexpr double kImageScale = 2.0;
constexpr int kMaxPresetNameLength = 31;
constexpr const char* kManualAddress = "https://www.quenfield.com/brivant/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/brivant/changes";

// Width and height are given for one frame in layout units; the entry holds the size of the whole
// picture, with the frames stacked downwards. The large grey knob, 101 frames of 68 x 68, becomes
// 136 x 13736 pixels. The literal 2 is the same factor as kImageScale, so the two have to change
// together.
#define IMAGE(id, name, frames, w, h) {id, "resources/img/" name ".png", frames, 2 * (w), 2 * (h) * (frames)}
const EditorImage kImages[] = {
    IMAGE(kImgFennick, "drop_fennick", 3, 71, 49),
    IMAGE(kImgAutoRelease, "button_autorelease", 2, 25, 25),
    IMAGE(kImgBgDefault, "BG_default", 1, 836, 740),
    IMAGE(kImgHfType, "button_HF", 2, 26, 23),
    IMAGE(kImgLfType, "button_LF", 2, 26, 23),
    IMAGE(kImgOnOff, "button_onoff", 2, 19, 21),
    IMAGE(kImgMeterButton, "button_meter", 2, 22, 46),
    IMAGE(kImgBypass, "button_bypass", 2, 52, 32),
    IMAGE(kImgChannelMode, "drop_chmode", 5, 67, 22),
    IMAGE(kImgClipLamp, "lamp_clip", 2, 20, 20),
    IMAGE(kImgCompType, "drop_comp_type", 3, 50, 22),
    IMAGE(kImgDeesserType, "drop_deesser_eq_type", 3, 30, 24),
    IMAGE(kImgEqSelector, "drop_EQ_12", 2, 51, 27),
    IMAGE(kImgFader, "fader", 1, 56, 78),
    IMAGE(kImgGrMeter, "gr_meter", 31, 18, 100),
    IMAGE(kImgGrMeter1, "gr_meter1", 31, 18, 100),
    IMAGE(kImgKnobLargeGrey, "knob_large_grey", 101, 68, 68),
    IMAGE(kImgKnobMedBlack, "knob_med_black", 101, 54, 54),
    IMAGE(kImgKnobMedBlue, "knob_med_blue", 101, 54, 54),
    IMAGE(kImgKnobMedRed, "knob_med_red", 101, 54, 54),
    IMAGE(kImgKnobMiniBlack, "knob_mini_black", 101, 24, 24),
    IMAGE(kImgKnobSmallBlack, "knob_small_black", 101, 42, 42),
    IMAGE(kImgKnobSmallRed, "knob_small_red", 101, 42, 42),
    IMAGE(kImgKnobSmallWhite, "knob_small_white", 101, 42, 42),
    IMAGE(kImgLink, "button_link", 2, 17, 15),
    IMAGE(kImgModuleSelector, "drop_multi", 9, 64, 27),
    IMAGE(kImgMonitorMode, "button_mon_mode", 2, 19, 44),
    IMAGE(kImgMonitorPlacement, "button_mon_stereomono", 2, 33, 21),
    IMAGE(kImgOs2x, "button_2xOS", 2, 52, 32),
    IMAGE(kImgOverlayCompressor, "overlay_compressor", 1, 230, 357),
    IMAGE(kImgOverlayDeesser, "overlay_deesser", 1, 230, 357),
    IMAGE(kImgOverlayGate, "overlay_gate_exp", 1, 230, 357),
    IMAGE(kImgOverlayLimiter, "overlay_limiter", 1, 230, 357),
    IMAGE(kImgOverlaySideChain, "overlay_SC", 1, 230, 64),
    IMAGE(kImgOverlaySideChain1, "overlay_SC1", 1, 230, 64),
    IMAGE(kImgOverlaySaturation, "overlay_saturation", 1, 230, 357),
    IMAGE(kImgPhase, "button_pol", 2, 24, 27),
    IMAGE(kImgPresets, "button_presets", 2, 23, 23),
    IMAGE(kImgNext, "button_next", 2, 23, 23),
    IMAGE(kImgPrevious, "button_previous", 2, 23, 23),
    IMAGE(kImgRoute, "drop_route", 13, 48, 20),
    IMAGE(kImgRouteOnOff, "button_routeoffon", 2, 16, 16),
    IMAGE(kImgSatMode, "drop_sat_tube", 3, 50, 24),
    IMAGE(kImgSideChainHc, "button_SC_HC", 2, 20, 11),
    IMAGE(kImgSideChainSlopes, "drop_slopes", 6, 19, 19),
    IMAGE(kImgSideChainLc, "button_SC_LC", 2, 20, 11),
    IMAGE(kImgSideChainSource, "button_SC_INT_EXT", 2, 36, 16),
    IMAGE(kImgSideChainMonitor, "button_SC_mon", 2, 36, 16),
    IMAGE(kImgEqSlopes, "drop_slopes", 6, 19, 19),
    IMAGE(kImgSolo, "button_solo", 2, 34, 34),
    IMAGE(kImgSwitch, "button_switch", 2, 17, 32),
    IMAGE(kImgVuBase, "VUbase", 1, 199, 130),
    IMAGE(kImgVuGlass, "VUglass", 1, 199, 130),
    IMAGE(kImgVuLamp, "lamp_vu", 2, 18, 18),
    IMAGE(kImgVuNeedle, "VUneedle", 101, 199, 130),
    IMAGE(kImgVuNeedle1, "VUneedle1", 101, 199, 130),
    IMAGE(kImgVuOff, "VU_off", 1, 199, 130),
    IMAGE(kImgBgAmber, "BG_amber", 1, 836, 740),
    IMAGE(kImgBgBlack, "BG_black", 1, 836, 740),
    IMAGE(kImgBgRed, "BG_red", 1, 836, 740),
    IMAGE(kImgThemes, "button_themes", 2, 23, 23),
    IMAGE(kImgRouteSolo, "button_routesolo", 2, 16, 16),
    IMAGE(kImgEqBandSolo, "button_solo_EQ", 2, 16, 16),
    IMAGE(kImgOverlayDeesser1, "overlay_deesser1", 1, 230, 357),
    IMAGE(kImgGrMeter2, "gr_meter2", 31, 18, 100),
    IMAGE(kImgSatStages, "knob_sat_stage", 5, 54, 54),
    IMAGE(kImgDeesserListen, "drop_deesser_listenmode", 3, 34, 21),
    IMAGE(kImgGrMeterBase, "gr_meter_base", 1, 18, 100),
    IMAGE(kImgOs4x, "button_2xOS1", 2, 52, 32),
};
#undef IMAGE

// ---- The panels. A row's parameter is that of the first module of a pair; the second's
// follows from the pair's steps (below).
enum class Kind : uint8_t { Switch, Knob, SmallKnob, StageKnob, Menu, Image };

// What the param field means depends on the table: in kEqRows it is the full parameter index for
// EQ1, in the panel tables an offset from the module's on switch. Positions are in unscaled layout
// units. The narrow integer fields are brace-initialised from constants, so a value that does not
// fit stops the compilation instead of wrapping.
struct Row {
  Kind kind;
  int16_t x, y;
  int16_t param;  // -1 unbound
  int16_t image;
  const char* tooltip;  // null: none
  // Read only by EqPanels. The module panels use the one tooltip for both modules of a pair, so
  // setting this in their tables has no effect.
  const char* secondTooltip = nullptr;  // the second module's, when it differs
};

// Every EQ row; EQ2's parameter is EQ1's + kEqStride.
const Row kEqRows[] = {
    {Kind::Switch, 17, 55, kAllEQ0_offon, kImgOnOff, "Filter1 toggle all off/on", "Filter2 toggle all off/on"},
    {Kind::Switch, 104, 49, kFilter0_Solo, kImgSolo, "Filter solo"},
    {Kind::Menu, 180, 56, kFilter0_ProcMode, kImgChannelMode, "Filter stereo placement: stereo/left/right/mid/side"},
    {Kind::Switch, 240, 100, kFilter0HF_offon, kImgOnOff, "HF off/on"},
    {Kind::Switch, 74, 101, kFilter0HF_type, kImgHfType, "HF filter type shelf/bell"},
    {Kind::Knob, 23, 124, kFilter0HF_freq, kImgKnobMedRed, "HF frequency"},
    {Kind::Knob, 101, 111, kFilter0HF_gain, kImgKnobLargeGrey, "HF gain"},
    {Kind::Knob, 192, 124, kFilter0HF_q, kImgKnobMedBlack, "HF Q"},
    {Kind::Switch, 10, 114, kFilter0HF_solo, kImgEqBandSolo, "HF Monitor"},
    {Kind::Switch, 240, 519, kFilter0LF_offon, kImgOnOff, "LF off/on"},
    {Kind::Switch, 74, 521, kFilter0LF_type, kImgLfType, "LF filter type shelf/bell"},
    {Kind::Knob, 23, 544, kFilter0LF_freq, kImgKnobMedRed, "LF frequency"},
    {Kind::Knob, 101, 531, kFilter0LF_gain, kImgKnobLargeGrey, "LF gain"},
    {Kind::Knob, 192, 544, kFilter0LF_q, kImgKnobMedBlack, "LF Q"},
    {Kind::Switch, 10, 534, kFilter0LF_solo, kImgEqBandSolo, "LF Monitor"},
    {Kind::Switch, 240, 205, kFilter0HMF_offon, kImgOnOff, "HMF off/on"},
    {Kind::Knob, 23, 229, kFilter0HMF_freq, kImgKnobMedRed, "HMF frequency"},
    {Kind::Knob, 101, 216, kFilter0HMF_gain, kImgKnobLargeGrey, "HMF gain"},
    {Kind::Knob, 192, 229, kFilter0HMF_q, kImgKnobMedBlack, "HMF Q"},
    {Kind::Switch, 10, 219, kFilter0HMF_solo, kImgEqBandSolo, "HMF Monitor"},
    {Kind::Switch, 240, 310, kFilter0MF_offon, kImgOnOff, "MF off/on"},
    {Kind::Knob, 23, 334, kFilter0MF_freq, kImgKnobMedRed, "MF frequency"},
    {Kind::Knob, 101, 321, kFilter0MF_gain, kImgKnobLargeGrey, "MF gain"},
    {Kind::Knob, 192, 334, kFilter0MF_q, kImgKnobMedBlack, "MF Q"},
    {Kind::Switch, 10, 324, kFilter0MF_solo, kImgEqBandSolo, "MF Monitor"},
    {Kind::Switch, 240, 415, kFilter0LMF_offon, kImgOnOff, "LMF off/on"},
    {Kind::Knob, 23, 439, kFilter0LMF_freq, kImgKnobMedRed, "LMF frequency"},
    {Kind::Knob, 101, 426, kFilter0LMF_gain, kImgKnobLargeGrey, "LMF gain"},
    {Kind::Knob, 192, 439, kFilter0LMF_q, kImgKnobMedBlack, "LMF Q"},
    {Kind::Switch, 10, 429, kFilter0LMF_solo, kImgEqBandSolo, "LMF Monitor"},
    {Kind::Switch, 13, 697, kFilter0HP_offon, kImgOnOff, "LC off/on"},
    {Kind::Knob, 55, 652, kFilter0HP_freq, kImgKnobMedBlue, "LC frequency"},
    {Kind::Menu, 15, 628, kFilter0HP_slope, kImgEqSlopes, "LC Slope 6/12/16/24/36/48dB"},
    {Kind::Switch, 240, 697, kFilter0LP_offon, kImgOnOff, "HC off/on"},
    {Kind::Knob, 159, 652, kFilter0LP_freq, kImgKnobMedBlue, "HC frequency"},
    {Kind::Menu, 233, 628, kFilter0LP_slope, kImgEqSlopes, "HC Slope 6/12/16/24/36/48dB"},
};

// The rows every dynamics panel begins with; the parameter is an offset into the module's block
// (its on switch first), the tooltip follows the panel's word. Rows with a negative offset are
// the two pictures, whose image the panel gives.
const Row kCommonRows[] = {
    {Kind::Switch, 279, 260, 0, kImgOnOff, "off/on"},                                                // c1
    {Kind::Switch, 379, 253, 2, kImgSolo, "solo"},                                                   // c2
    {Kind::Menu, 419, 265, 1, kImgChannelMode, "stereo placement: stereo/left/right/mid/side"},      // c3
    {Kind::Image, 268, 305, -1, kImgOverlaySideChain, nullptr},                                      // c4
    {Kind::Switch, 444, 316, 4, kImgSideChainSource, "SC mode: internal/external"},                  // c5
    {Kind::Switch, 444, 340, 5, kImgSideChainMonitor, "SC monitor off/on"},                          // c6
    {Kind::Switch, 322, 307, 6, kImgSideChainLc, "LC off/on"},                                       // c7
    {Kind::Menu, 283, 336, 7, kImgSideChainSlopes, "LC Slope 6/12/16/24/36/48dB"},                   // c8
    {Kind::SmallKnob, 311, 319, 8, kImgKnobSmallBlack, "LC frequency"},                              // c9
    {Kind::Switch, 377, 307, 9, kImgSideChainHc, "HC off/on"},                                       // c10
    {Kind::Menu, 415, 336, 10, kImgSideChainSlopes, "HC Slope 6/12/16/24/36/48dB"},                  // c11
    {Kind::SmallKnob, 365, 319, 11, kImgKnobSmallBlack, "HC frequency"},                             // c12
    {Kind::Switch, 350, 306, 12, kImgLink, "Link LC/HC"},                                            // c13
    {Kind::Image, 268, 369, -1, 0, nullptr},                                                         // c14
    {Kind::Switch, 280, 283, 3, kImgLink, nullptr},                                                  // c15
};
// Positions in kCommonRows, counted from 0, so kC13 is 12 and kC15 is 14. ModulePanels loops over
// c1 to c4 and c5 to c13 as unbroken runs; a row inserted in the table shifts these values and
// must be matched here.
enum CommonRow { kC1, kC2, kC3, kC4, kC5, kC13 = 12, kC14, kC15 };
// Offset of the pair link within the first module's block. It has to equal the offset in row c15,
// because SecondModuleParam treats this one offset as shared.
constexpr int kPairLinkOffset = 3;

// Offsets start at 13 because the common rows use 0 to 12 of the block. The rows are listed in
// painting order, not by offset, so the offsets may jump about.
const Row kCompRows[] = {
    {Kind::Switch, 466, 560, 18, kImgAutoRelease, "Comp autorelease off/on"},
    {Kind::Menu, 422, 394, 13, kImgCompType, "Comp type: VCA/FET/OPTO"},
    {Kind::Knob, 294, 420, 14, kImgKnobLargeGrey, "Comp threshold"},
    {Kind::Knob, 310, 546, 15, kImgKnobMedBlack, "Comp attack"},
    {Kind::Knob, 402, 546, 16, kImgKnobMedBlack, "Comp release"},
    {Kind::Knob, 419, 445, 17, kImgKnobMedRed, "Comp ratio"},
    {Kind::Knob, 402, 648, 19, kImgKnobMedBlue, "Comp makeup gain"},
    {Kind::Knob, 310, 648, 20, kImgKnobMedBlue, "Comp mix"},
};
const Row kGateRows[] = {
    {Kind::Knob, 349, 410, 13, kImgKnobLargeGrey, "Gate threshold "},
    {Kind::Knob, 310, 536, 14, kImgKnobMedBlack, "Gate attack"},
    {Kind::Knob, 402, 536, 15, kImgKnobMedBlack, "Gate hold"},
    {Kind::Knob, 310, 638, 16, kImgKnobMedBlack, "Gate release"},
    {Kind::Switch, 298, 424, 17, kImgSwitch, "Gate range mode: gate/expander"},
    {Kind::Knob, 402, 638, 18, kImgKnobMedRed, "Gate range"},
};
const Row kDeesserRows[] = {
    {Kind::Menu, 418, 383, 13, kImgDeesserType, "Dees filter type: lowshelf/bell/highshelf"},
    {Kind::Switch, 417, 421, 14, kImgSwitch, "Dees filter mode: narrow/wide band"},
    {Kind::Knob, 428, 485, 15, kImgKnobSmallBlack, "Dees filter frequency"},
    {Kind::Knob, 428, 572, 16, kImgKnobSmallBlack, "Dees filter Q"},
    {Kind::Knob, 296, 398, 18, kImgKnobSmallRed, "Dees threshold"},
    {Kind::Knob, 296, 659, 19, kImgKnobSmallBlack, "Dees comp ratio: >1: compressor/<1: expander"},
    {Kind::Knob, 296, 485, 20, kImgKnobSmallBlack, "Dees comp attack"},
    {Kind::Knob, 296, 572, 21, kImgKnobSmallBlack, "Dees comp release"},
    {Kind::Knob, 428, 659, 22, kImgKnobSmallBlack, "Dees comp max. GR"},
    {Kind::SmallKnob, 362, 525, 17, kImgKnobSmallWhite, "Dees filter gain"},
    {Kind::SmallKnob, 362, 612, 23, kImgKnobSmallWhite, "Dees output gain"},
    {Kind::Menu, 367, 693, 24, kImgDeesserListen, "Dees listen: off/delta/band"},
};
// The limiter has no side-chain rows, so its own settings follow directly after the on switch,
// placement, solo and link at offsets 0 to 3.
const Row kLimiterRows[] = {
    {Kind::Knob, 349, 410, 4, kImgKnobLargeGrey, "Limiter input gain"},
    {Kind::Knob, 310, 536, 5, kImgKnobMedBlue, "Limiter release"},
    {Kind::Switch, 295, 434, 6, kImgAutoRelease, "Limiter auto release off/on"},
    {Kind::Knob, 402, 536, 7, kImgKnobMedRed, "Limiter ceiling"},
};
// A single module without a pair link: offset 3 here is an ordinary setting, the even drive. That
// works because a panel with step 0 places one module only and so never reaches SecondModuleParam,
// which would read offset 3 as the link.
const Row kSaturationRows[] = {
    {Kind::Menu, 358, 381, 1, kImgSatMode, "Saturation mode: clear/warm/crisp"},
    {Kind::StageKnob, 310, 433, 2, kImgSatStages, "Saturation stages 1 to 5"},
    {Kind::Knob, 310, 536, 4, kImgKnobMedBlue, "Saturation drive odd harmonics"},
    {Kind::Knob, 402, 536, 3, kImgKnobMedRed, "Saturation drive even harmonics"},
    {Kind::Knob, 402, 433, 5, kImgKnobMedBlack, "Saturation fluctuation"},
};

// One dynamics panel (a pair, or the saturation's alone).
struct Panel {
  // PanelCommonRow puts this word and a space in front of the row's text, so "Comp" and "off/on"
  // give "Comp off/on". The link tooltip and the panel's own rows are complete already and do not
  // get it.
  const char* word;  // the common rows' tooltips begin with it
  int base;          // the first module's on switch
  // Also decides how many modules are placed: any non-zero step gives two, 0 gives one.
  int step;          // the second module's on switch is base + step; 0 for a single panel
  // The page group of the first module; the second uses the next number, so the two groups of a
  // pair must be consecutive.
  int group;         // the first module's; the second's follows it
  // With -1 the common rows store no control indices for the panel. A panel with a meter needs a
  // real value, since PanelMeters uses it as an array index without a check.
  int firstModule;   // its index among the settings modules (GrMeterIndex, links), -1 none
  bool sideChain;    // rows c5 to c13
  int sideChainImage, artwork;  // c4's and c14's images; artwork 0 for the de-esser's two overlays
  const char* linkTooltip;      // c15; null: no pair link
  // A meterImage of 0 means no meter at all, and PanelMeters is then not called. As with artwork,
  // 0 stands for none, so a picture whose id is 0 could not be used in these fields.
  int meterX, meterY, meterImage, meter2Image;  // meter2Image 0: one meter
  const char* meterTooltip;
  const Row* rows;
  int rowCount;
};

// The panels overlap in the same area of the window and are told apart only by their page groups.
// Their order here is also the order in which ModulePanels attaches them. The row count is taken
// from each table by std::size, so rows can be added without touching this list.
const Panel kPanels[] = {
    {"Comp", kComp0_offon, kComp1_offon - kComp0_offon, kComp1Group, kDynComp1, true, kImgOverlaySideChain,
     kImgOverlayCompressor, "Comp1/Comp2 link", 374, 404, kImgGrMeter, 0, "Comp gain reduction", kCompRows,
     int(std::size(kCompRows))},
    {"Gate", kGate0_offon, kGate1_offon - kGate0_offon, kGate1Group, kDynGate1, true, kImgOverlaySideChain,
     kImgOverlayGate, "Gate1/Gate2 link", 445, 404, kImgGrMeter1, 0, "Gate attenuation", kGateRows,
     int(std::size(kGateRows))},
    {"Dees", kDees0_offon, kDees1_offon - kDees0_offon, kDeesser1Group, kDynDeesser1, true, kImgOverlaySideChain, 0,
     "Dees1/Dees2 link", 368, 391, kImgGrMeter, kImgGrMeter2, "Dees gain meter", kDeesserRows,
     int(std::size(kDeesserRows))},
    {"Limiter", kLimit0_offon, kLimit1_offon - kLimit0_offon, kLimit1Group, kDynLimit1, false,
     kImgOverlaySideChain1, kImgOverlayLimiter, "Limiter1/Limiter2 link", 445, 404, kImgGrMeter, 0,
     "Limiter gain reduction", kLimiterRows, int(std::size(kLimiterRows))},
    {"Saturation", kSat_offon, 0, kSatGroup, -1, false, kImgOverlaySideChain1, kImgOverlaySaturation, nullptr, 0,
     0, 0, 0, nullptr, kSaturationRows, int(std::size(kSaturationRows))},
};

// The second module's parameter of a row at offset into the first's block: the rows before the
// pair link step by the pair's step, the link is shared, the rows after it step one less (the
// second module has no link of its own).
int SecondModuleParam(const Panel& panel, int offset) {
  // An example with base 100 and step 21: offset 2 gives 123, offset 3 gives the shared 103, and
  // offset 4 gives 124. The second block thus runs on from 123 to 124 without a gap where the
  // first has its link.
  if (offset < kPairLinkOffset) return panel.base + panel.step + offset;
  if (offset == kPairLinkOffset) return panel.base + offset;
  // The 1 taken off is the place of the missing link; without it each later control of the second
  // module would be bound to the parameter after its own.
  return panel.base + panel.step - 1 + offset;
}

IFontStyle Style(int size, const IArgbColour& colour, bool bold, int align) {
  IFontStyle style(size, &colour, "Verdana", bold ? 1 : 0, align, 0, 3);
  style.vertical = 3;
  return style;
}

// The build date as "May 16 2020".
void BuildDate(char* out, size_t size) {
  // An array rather than a pointer, because the text is edited in place. __DATE__ has 11
  // characters, so the array is 12 bytes with the terminator.
  char date[] = __DATE__;
  // The compiler pads days below 10 with a space, as in "May  6 2020". The 7 bytes from index 5,
  // terminator included, move down by one to give "May 6 2020". Source and destination overlap,
  // which memmove allows and memcpy does not.
  if (date[4] == ' ') std::memmove(date + 4, date + 5, sizeof date - 5);
  std::snprintf(out, size, "%s", date);
}

// Attaches the controls of one layout build, the shared arguments held once.
class LayoutBuilder {
 public:
  // Only references to the plug-in and the graphics object are held, so a builder must not outlive
  // either; BuildEditorLayout keeps it as a local for one build.
  LayoutBuilder(Brivant& plugin, IGraphics& graphics)
      : plugin(plugin),
        graphics(graphics),
        value(Style(13, IArgbColour(255, 255, 255, 255), false, 1)),
        smallValue(Style(12, IArgbColour(255, 255, 255, 255), false, 1)) {}

  ISkinImage Image(int id) { return LoadCachedSkinImage(graphics, kImages, id); }
  // Every control the builder attaches goes through here, and the result is the index the graphics
  // object gave it. That index is what the groups and the plug-in's arrays store, so they belong
  // to one particular build. The group list is appended to and never emptied here.
  int Add(IControl* control, const char* tooltip = nullptr, IntList* group = nullptr) {
    const int index = graphics.AddControl(control, tooltip);
    if (group) group->Append(index);
    return index;
  }
  // The bounds are worked out from the corner and the skin, so a row needs no size and a picture
  // of another size changes the control's area with it. Knobs that need another gearing than the
  // default pass their own as the last argument.
  int Knob(int x, int y, int param, int image, const IFontStyle& style, const char* tooltip, IntList* group = nullptr,
           double gearing = 8.0) {
    const ISkinImage skin = Image(image);
    return Add(new IKnobMultiControlText_New(&plugin, FrameBoundsAt(x, y, skin), param, skin, style,
                                             kValueBackground, false, 0, gearing),
               tooltip, group);
  }
  int Switch(int x, int y, int param, int image, const char* tooltip, IntList* group = nullptr) {
    return Add(new ISwitchControl_Ext(&plugin, x, y, param, Image(image)), tooltip, group);
  }
  int Menu(int x, int y, int param, int image, const char* tooltip, IntList* group = nullptr) {
    return Add(new IMyPopupMenu(&plugin, x, y, param, Image(image), true, false, false), tooltip, group);
  }
  int Picture(int x, int y, int image, const char* tooltip = nullptr, IntList* group = nullptr) {
    // Bound to no parameter (-1). Pictures that change, such as meters and lamps, are reached
    // later through the index this returns, so the caller must keep it where one is needed.
    return Add(new IBitmapControlExt(&plugin, x, y, -1, Image(image)), tooltip, group);
  }
  // Takes only kind and position from the row. Parameter, image and tooltip are passed separately
  // because they can differ from the row's: the second module has other parameters, and some
  // common rows take their picture from the panel.
  int Place(const Row& row, int param, int image, const char* tooltip, IntList* group) {
    switch (row.kind) {
      case Kind::Switch: return Switch(row.x, row.y, param, image, tooltip, group);
      case Kind::Knob: return Knob(row.x, row.y, param, image, value, tooltip, group);
      case Kind::SmallKnob: return Knob(row.x, row.y, param, image, smallValue, tooltip, group);
      // Half the default gearing of 8, for the knob whose picture has five frames instead of 101.
      case Kind::StageKnob: return Knob(row.x, row.y, param, image, value, tooltip, group, 4.0);
      case Kind::Menu: return Menu(row.x, row.y, param, image, tooltip, group);
      // The param argument is dropped here, since a picture is attached unbound in any case.
      case Kind::Image: return Picture(row.x, row.y, image, tooltip, group);
    }
    // Not reached by any of the six kinds, each of which returns above; a new kind without a case
    // would end up here and attach nothing.
    return -1;
  }

  void Globals();
  void ChannelStrip();
  void RoutingColumn();
  void EqPanels();
  void ModulePanels();
  void MeterSection();
  void VersionText();

 private:
  void PanelCommonRow(const Panel& panel, int row, int modules);
  void PanelMeters(const Panel& panel, int modules);

  // Alpha comes first: 191 of 255 lets about a quarter of what lies below show through the value
  // field.
  const IArgbColour kValueBackground{191, 36, 36, 36};
  Brivant& plugin;
  IGraphics& graphics;
  IFontStyle value, smallValue;
};

void LayoutBuilder::Globals() {
  static constexpr int kThemeImages[4] = {kImgBgDefault, kImgBgAmber, kImgBgBlack, kImgBgRed};
  // All four full-window backgrounds are attached, one over the other, before any other control of
  // the builder, so that everything else paints above them. Slot t holds the control for
  // kThemeImages[t], which makes the order of that array part of the meaning of
  // themeBackgroundIndex.
  for (int t = 0; t < 4; ++t) plugin.themeBackgroundIndex[t] = Add(new IBackgroundControl(&plugin, 0, 0, Image(kThemeImages[t])));

  const IFontStyle presetName = Style(20, IArgbColour(255, 129, 129, 129), false, 1);
  const HeapString presetFolder = plugin.ProductDataFolder();
  // The outer bounds, 291 to 556, have to enclose all the parts: the menu button from 291, the
  // name field from 320 to 499, and the two 23-unit arrow buttons at 503 and 531, the last ending
  // at 554.
  Add(new IExtPresetMenuNew(&plugin, IResizeLayout::FromBounds(IBounds(291, 5, 556, 28)), 291, 5, Image(kImgPresets),
                            IBounds(320, 5, 499, 28), presetName, 503, 5, Image(kImgPrevious), 531, 5,
                            Image(kImgNext), kCodeRebuildPresetList, kCodeSaveDefaultPreset, kCodeRandomize,
                            plugin.FactoryPresetCount(), presetFolder.Get(), "tps", "tps", kMaxPresetNameLength,
                            plugin.DefaultRecord()),
      "Preset menu");
  Add(new IMyPopupMenu(&plugin, 156, 5, kTheme, Image(kImgThemes), true, true, false), "Change theme");
  Add(new IMyHelpMenuTTScaleOS(&plugin, IBounds(0, 0, 144, 32), kManualAddress, kChangeLogAddress, kToggleTooltips, -1,
                               kGuiScale, -1, kEQ_Tolerances),
      "Info");
  // Two buttons share one parameter with three settings; "off" has no button of its own. The outer
  // bounds are exactly the two 52 x 32 halves, one above the other, meeting at y = 289.
  Add(new IRadioButtonsControl_2(&plugin, IBounds(596, 257, 648, 321), kOsMode, IBounds(596, 257, 648, 289),
                                 Image(kImgOs2x), IBounds(596, 289, 648, 321), Image(kImgOs4x)),
      "Oversampling off/2x/4x");
  Switch(667, 277, kBypass, kImgBypass, "Bypass off/on");
  Menu(746, 41, kFennickLiteMode, kImgFennick, "Fennick Lite perceptual loudness matching: off/fast/slow");
}

void LayoutBuilder::ChannelStrip() {
  // Only the right-hand and link controls of the strip are recorded; the left-hand ones are
  // attached without keeping their index. MeterSection fills two further slots of the same array
  // with the monitor controls.
  int* kept = plugin.channelControlIndex;
  auto fader = [&](int x, int param, const char* tooltip) {
    // The value text lies under the fader and is 56 units wide, the width of the fader picture in
    // kImages, so a new picture of another width needs this number changed too.
    return Add(new IFaderControlText1(&plugin, x, 366, 366, IBounds(x, 720, x + 56, 733), param, Image(kImgFader),
                                      value, false, false, true, false),
               tooltip);
  };
  fader(512, kInVolumeL, "Input volume left");
  kept[kChannelInRight] = fader(562, kInVolumeR, "Input volume right");
  fader(612, kOutVolumeL, "Ouput volume left");
  kept[kChannelOutRight] = fader(662, kOutVolumeR, "Ouput volume right");
  Switch(513, 335, kPhase0Invert, kImgPhase, "Input left phase invert off/on");
  kept[kChannelPhaseRight] = Switch(594, 335, kPhase1Invert, kImgPhase, "Input right phase invert off/on");
  kept[kChannelInLink] = Switch(557, 364, kLinkInVolume, kImgLink, "Link input left/right");
  kept[kChannelOutLink] = Switch(657, 364, kLinkOutVolume, kImgLink, "Link output left/right");
  Switch(607, 364, kLinkInOutVolume, kImgLink, "Link output to input");
}

void LayoutBuilder::RoutingColumn() {
  char tooltip[IControl::kTooltipMaxLength + 1];
  for (int k = 1; k <= kModuleSlots; ++k) {
    // The buffer is rewritten for each slot. Its size leaves room for the terminator, and snprintf
    // cuts a longer text instead of running past the end.
    std::snprintf(tooltip, sizeof tooltip, "Routing pos %d, click to change module", k);
    // Slots count from 1 on screen but from 0 in the parameters and codes, hence k - 1. Slot 1
    // sits at y = 167 and each next one 40 lower. The routing parameters, like the menu, on/off
    // and solo codes, must each be a consecutive run of kModuleSlots values.
    Add(new IMyPopupRoutingMenuBrivant(&plugin, 740, 127 + 40 * k, kRoutingPos0 + k - 1, kCodeRoutingMenu + k - 1,
                                       Image(kImgRoute), true, false, true),
        tooltip);
  }
  // Buttons are appended in slot order, so entry k - 1 of the list belongs to slot k. The same
  // holds for the solo list below, and changing the direction of either loop would break the
  // match.
  for (int k = 1; k <= kModuleSlots; ++k)
    Add(new IClickControl1(&plugin, 793, 129 + 40 * k, kCodeRoutingOnOff + k - 1, Image(kImgRouteOnOff)),
        "Module off/on, left click to activate, right click to show", &plugin.routingOnOffButtons);
  for (int k = 1; k <= kModuleSlots; ++k)
    Add(new IClickControl1(&plugin, 809, 129 + 40 * k, kCodeRoutingSolo + k - 1, Image(kImgRouteSolo)), "Module solo",
        &plugin.routingSoloButtons);
}

void LayoutBuilder::EqPanels() {
  // Attached without a page group, since it has to stay in view whichever EQ is shown.
  Switch(46, 52, kEqDisplayMode, kImgEqSelector, "Filter display mode, click to change");
  for (const Row& row : kEqRows) {
    for (int eq = 0; eq < 2; ++eq) {
      const char* tooltip = eq == 1 && row.secondTooltip ? row.secondTooltip : row.tooltip;
      // Both EQs are placed at the same coordinates, and membership of one group or the other is
      // what lets them be shown separately. Their parameter blocks are laid out alike, so the
      // stride alone leads from EQ1 to EQ2.
      const int index = Place(row, row.param + eq * kEqStride, row.image, tooltip, &plugin.pageGroups[kEq1Group + eq]);
      // Slots 0 and 1 are the two EQs; PanelCommonRow fills the slots from 2 on with the dynamics
      // modules.
      if (row.param == kFilter0_ProcMode) plugin.stereoPlacementMenuIndex[eq] = index;
    }
  }
  Switch(292, 193, kAnalog_offon, kImgSwitch, "Analoge noise off/on");
  Menu(307, 257, kModuleDisplayMode, kImgModuleSelector, "Module display mode, click to change");
}

// Places one common row for one or both modules of a panel. The tooltip and picture are settled
// once, before the loop, as both modules share them; only the parameter and the page group differ.
void LayoutBuilder::PanelCommonRow(const Panel& panel, int r, int modules) {
  const Row& row = kCommonRows[r];
  char tooltip[IControl::kTooltipMaxLength + 1];
  const char* text = nullptr;
  // The link names both modules, so its tooltip comes complete from the panel; the row's own is
  // null and would leave the button without one.
  if (r == kC15) {
    text = panel.linkTooltip;
  } else if (row.tooltip) {
    std::snprintf(tooltip, sizeof tooltip, "%s %s", panel.word, row.tooltip);
    text = tooltip;
  }
  // Two rows take their picture from the panel: c4, the side-chain area, and c14, the large
  // artwork. For c14 the row's image is just a 0 placeholder.
  const int image = r == kC4 ? panel.sideChainImage : r == kC14 ? panel.artwork : row.image;
  for (int k = 0; k < modules; ++k) {
    int param = -1;
    if (row.param >= 0) param = k == 0 ? panel.base + row.param : SecondModuleParam(panel, row.param);
    // The saturation panel's solo and placement are pictures of their own.
    const bool picture = panel.step == 0 && (r == kC2 || r == kC3);
    // For the single panel, solo and placement must stay unbound: their offsets 2 and 1 are the
    // stages and the mode in the saturation's block, so binding them would make these controls
    // change those settings.
    const int index = Place(row, picture ? -1 : param, image, picture ? nullptr : text, &plugin.pageGroups[panel.group + k]);
    // Needed before the stores below: with firstModule -1, the placement slot would be 2 - 1 + 0 =
    // 1 and overwrite the index of EQ2's menu.
    if (panel.firstModule < 0) continue;
    if (r == kC3) plugin.stereoPlacementMenuIndex[2 + panel.firstModule + k] = index;
    // Each module has its own button on its own page, but SecondModuleParam gives both the same
    // link parameter.
    if (r == kC15) plugin.moduleLinkButtonIndex[panel.firstModule + k] = index;
  }
}

void LayoutBuilder::PanelMeters(const Panel& panel, int modules) {
  for (int k = 0; k < modules; ++k) {
    IntList* group = &plugin.pageGroups[panel.group + k];
    const int module = panel.firstModule + k;
    // The base lies under the moving meter at the same position, so it must be attached first. Its
    // index is not kept because it does not change.
    Picture(panel.meterX, panel.meterY, kImgGrMeterBase, nullptr, group);
    plugin.grMeterIndex[module] = Picture(panel.meterX, panel.meterY, panel.meterImage, panel.meterTooltip, group);
    // Set for the de-esser alone. The second picture covers the same spot as the first, and its
    // array is counted from the first de-esser, giving 0 and 1; another panel using this field
    // would need different indexing.
    if (panel.meter2Image)
      plugin.grMeter2Index[module - kDynDeesser1] =
          Picture(panel.meterX, panel.meterY, panel.meter2Image, panel.meterTooltip, group);
  }
}

// Within each panel the artwork goes on before the panel's own rows and the meters, since it spans
// 230 x 357 units from (268, 369) and those controls lie on top of it. Moving the artwork later
// would paint it over them.
void LayoutBuilder::ModulePanels() {
  for (const Panel& panel : kPanels) {
    const int modules = panel.step ? 2 : 1;
    for (int r = kC1; r <= kC4; ++r) PanelCommonRow(panel, r, modules);
    if (panel.sideChain)
      for (int r = kC5; r <= kC13; ++r) PanelCommonRow(panel, r, modules);
    if (panel.artwork) {
      PanelCommonRow(panel, kC14, modules);
    } else {
      // Each de-esser gets two overlays at the place where row c14 would go, both in its page
      // group. The slots are 2k + overlay: 0 and 1 for the first module, 2 and 3 for the second.
      for (int k = 0; k < modules; ++k)
        for (int overlay = 0; overlay < 2; ++overlay)
          plugin.deesserOverlayIndex[2 * k + overlay] =
              Picture(268, 369, overlay ? kImgOverlayDeesser1 : kImgOverlayDeesser, nullptr,
                      &plugin.pageGroups[panel.group + k]);
    }
    if (panel.linkTooltip) PanelCommonRow(panel, kC15, modules);
    for (int r = 0; r < panel.rowCount; ++r) {
      const Row& row = panel.rows[r];
      for (int k = 0; k < modules; ++k) {
        // The first module's parameter is a plain sum, whatever the offset. Only the second needs
        // the correction for the missing link.
        const int param = k == 0 ? panel.base + row.param : SecondModuleParam(panel, row.param);
        Place(row, param, row.image, row.tooltip, &plugin.pageGroups[panel.group + k]);
      }
    }
    if (panel.meterImage) PanelMeters(panel, modules);
  }
}

void LayoutBuilder::MeterSection() {
  const ISkinImage meterButton = Image(kImgMeterButton);
  Add(new IRadioButtonsControl_3(&plugin, IBounds(362, 182, 479, 228), kMeterDisplayMode, meterButton, meterButton,
                                 meterButton, IRadioButtonsControl_3::kRow, false),
      "Meter display mode IN/GR/OUT");
  // Five calibration knobs share one position, one for each meter reference, and none is in a page
  // group. Their visibility has to be switched so that the one for the current meter mode shows.
  Knob(487, 199, kVuReference, kImgKnobMiniBlack, smallValue, "VU calibration");
  Knob(487, 199, kEbuSlReference, kImgKnobMiniBlack, smallValue, "EBU SL calibration");
  Knob(487, 199, kEbuMlReference, kImgKnobMiniBlack, smallValue, "EBU ML calibration");
  Knob(487, 199, kRmsReference, kImgKnobMiniBlack, smallValue, "RMS calibration");
  Knob(487, 199, kPeakReference, kImgKnobMiniBlack, smallValue, "PEAK calibration");

  const IArgbColour ink(255, 90, 90, 85);
  const IFontStyle readout = Style(12, ink, true, 2), reference = Style(11, ink, false, 1), mode = Style(13, ink, true, 1);
  // Called for the loading alone; the returned images are dropped, and the loop below asks for the
  // same ids again for each side.
  for (int id : {kImgVuBase, kImgVuOff, kImgVuNeedle1, kImgVuNeedle, kImgVuLamp, kImgVuGlass}) Image(id);
  for (int side = 0; side < 2; ++side) {
    const int x = side == 0 ? 290 : 508, y = 53;
    int* parts = plugin.vuMeterControls[side];
    // Takes its edges relative to the meter's corner, so the same numbers serve both sides. The
    // left readout, 18 to 54 across and 87 to 99 down, becomes 526 to 562 and 140 to 152 on the
    // right-hand meter.
    auto text = [&](int l, int t, int r, int b, const IFontStyle& style, const char* initial) {
      return Add(new ITextControlExt(&plugin, IBounds(x + l, y + t, x + r, y + b), style, initial));
    };
    // The order builds the meter up in layers: base, the off picture, texts, lamp, needles, then
    // the glass over everything. Each part's index is kept except the glass, which stays as it is.
    parts[kVuPartBase] = Picture(x, y, kImgVuBase);
    parts[kVuPartOff] = Picture(x, y, kImgVuOff);
    parts[kVuPartLeftText] = text(18, 87, 54, 99, readout, "-144.0");
    parts[kVuPartReferenceText] = text(90, 89, 106, 101, reference, "-18.0");
    parts[kVuPartModeText] = text(87, 75, 111, 87, mode, "PEAK");
    parts[kVuPartRightText] = text(138, 87, 174, 99, readout, "-144.0");
    parts[kVuPartLamp] = Picture(x + 166, y + 18, kImgVuLamp);
    parts[kVuPartNeedle1] = Picture(x, y, kImgVuNeedle1);
    parts[kVuPartNeedle] = Picture(x, y, kImgVuNeedle);
    Picture(x, y, kImgVuGlass);
    const ISkinImage base = Image(kImgVuBase);
    // The image is stored at twice the layout size, so 398 x 260 pixels halve to 199 x 130 units.
    // Halving the height works because the base has a single frame; a picture with several would
    // give the height of the whole stack.
    Add(new IInvisibleClickControl(&plugin, IBounds(x, y, x + base.width / 2, y + base.height / 2), kCodeMeterReset));
    // Lies inside the reset area and is attached after it, so it sits above; the other way round
    // the reset area would cover the mode text.
    Add(new IMyPopupMenuEmpty(&plugin, IBounds(x + 87, y + 75, x + 111, y + 91), kMeterMode, false),
        "Meter Mode PEAK/RMS/EBU ML/EBU SL/VU");
  }

  // One picture serves all five buttons of the monitor mode.
  const ISkinImage monitor = Image(kImgMonitorMode);
  plugin.channelControlIndex[kChannelMonitorMode] =
      Add(new IRadioButtonsControl_5(&plugin, IBounds(575, 182, 690, 226), kMonitorMode0, monitor, monitor, monitor,
                                     monitor, monitor, IRadioButtonsControl_3::kRow, false),
          "Monitor mode: stereo/left/right/mid/side");
  plugin.channelControlIndex[kChannelMonitorPlacement] =
      Switch(534, 204, kMonitorMode1, kImgMonitorPlacement, "Monitor inplace/center");
  Switch(507, 245, kClipOffOn, kImgOnOff, "Clip off/on");
  Knob(512, 271, kClipCeiling, kImgKnobSmallWhite, smallValue, "Clip ceiling");
  plugin.clipLedIndex = Picture(558, 282, kImgClipLamp, "Clip LED");
}

// Joins the parts into one line, such as "V", the version, " Build: May 16 2020 ", the format and
// the architecture. Nothing is put between the last two, so any gap must come from the strings
// themselves.
void LayoutBuilder::VersionText() {
  char date[16];
  BuildDate(date, sizeof date);
  // Built in a member of the plug-in rather than a local, so the text lives on after the builder
  // is gone. Set replaces the old content, which keeps a second build from adding to the first.
  HeapString& text = plugin.versionText;
  text.Set("V");
  text.Append(Brivant::kVersionText);
  text.Append(" Build: ");
  text.Append(date);
  text.Append(" ");
  text.Append(plugin.FormatName());
  text.Append(IFxBase::ArchitectureName());
  // An empty result is passed on as "" in case Get returns null, so the control is given a valid
  // string either way.
  Add(new ITextControlExt(&plugin, IBounds(571, 726, 831, 740), Style(12, ColourFromHexText("#FFFFFF", 128), true, 2),
                          text.Get() ? text.Get() : ""));
}

}  // namespace

// The table is private to this source file; this and the function below are the way in from
// outside. Both hand out references into static constant data, which stay valid for the life of
// the program and need no freeing.
const EditorImage* brivant::FindEditorImage(int id) noexcept { return FindSkinImage(kImages, id); }
std::span<const EditorImage> brivant::EditorImages() noexcept { return kImages; }

// Mode 0 attaches all controls and mode 1 only rescales existing ones; a null graphics object or
// any other mode does nothing. A build appends to the plug-in's page groups and button lists
// without emptying them, so they have to be empty when mode 0 starts.
void Brivant::BuildEditorLayout(IGraphics* graphics, int mode) {
  if (!graphics || (mode != 0 && mode != 1)) return;
  // Returns before anything is attached: going on would add a second set of controls over the
  // first.
  if (mode == 1) {
    RescaleEditor(*graphics, kImageScale);
    return;
  }
  // Comes before the builder's controls and so lies beneath them, leaving black wherever no
  // picture covers the window.
  graphics->AddBackgroundPanel(IArgbColour(255, 0, 0, 0));
  graphics->hoverHandling = true;
  graphics->tooltips = mirror[kToggleTooltips] != 0;
  ScaleEditor(*graphics, kImageScale);

  // The calls below fix both the painting order and the control indices. Globals must stay first
  // because it attaches the full-window backgrounds, which would otherwise hide what came before.
  LayoutBuilder layout(*this, *graphics);
  layout.Globals();
  layout.ChannelStrip();
  layout.RoutingColumn();
  layout.EqPanels();
  layout.ModulePanels();
  layout.MeterSection();
  layout.VersionText();
  // The controls take their drawn size for the current scale now, not only after a resize.
  LayOutEditor(*graphics);
}

// Visibility is applied after the layout because it works on the groups a build has just filled;
// until then the stacked pages are all attached at the same places. With no editor open the build
// returns at once, but the visibility pass is still called.
void Brivant::RebuildGui(int mode) {
  BuildEditorLayout(editor, mode);
  ApplyControlGroupVisibility();
}
