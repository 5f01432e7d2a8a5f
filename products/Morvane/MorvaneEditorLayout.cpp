/*
 * Ties each image id of the editor to one row of constant data: a resource path, a count and the
 * stored width and height in pixels. Code elsewhere reaches a row through the lookup by id, or
 * walks the table with the exported count. The rows depend on the ids in the header, so an image
 * needs both its id there and its row here.
 */
#include "products/Morvane/MorvaneEditorLayout.h"

namespace morvane {

// The ids have gaps, so an id is no index: 103 sits at index 1. In each row the third number
// divides the height evenly, as in 680 / 17 = 40 for the band types, so a replaced image has to
// keep that relation.
const EditorImage kEditorImages[] = {
    {kImgBackground, "resources/img/background.png", 1, 1744, 900},
    {kImgOsMode, "resources/img/selector_os.png", 3, 112, 114},
    {kImgBandOnOff, "resources/img/filteronoff.png", 2, 50, 76},
    {kImgBandType, "resources/img/filter_selector.png", 17, 120, 680},
    {kImgBandSlope, "resources/img/selector_slope.png", 16, 120, 640},
    {kImgFilterMode, "resources/img/mode_selector.png", 2, 140, 76},
    {kImgBandChannel, "resources/img/filter_source.png", 3, 120, 120},
    {kImgBypass, "resources/img/bypass.png", 2, 56, 112},
    {kImgPresetButton, "resources/img/button_presets.png", 2, 46, 92},
    {kImgPreviousPreset, "resources/img/button_previous.png", 2, 46, 92},
    {kImgNextPreset, "resources/img/button_next.png", 2, 46, 92},
    {kImgAnalyserOptions, "resources/img/setup_button.png", 2, 32, 64},
    {kImgMeterBar, "resources/img/meter1_in_a.png", 1, 24, 430},
    {kImgMeterBackLeft, "resources/img/meter2_in_n.png", 1, 60, 430},
    {kImgMeterBackRight, "resources/img/meter2_gr_n1.png", 1, 60, 430},
    {kImgMeterMode, "resources/img/mastermetermode.png", 5, 96, 180},
    {kImgPeakLed, "resources/img/peak_LED.png", 11, 24, 110},
    {kImgMeterChannelMode, "resources/img/mastermetechannelrmode.png", 6, 126, 240},
    {kImgFennick, "resources/img/fennick.png", 3, 124, 228},
    {kImgBandSolo, "resources/img/solo_knob.png", 2, 38, 76},
    {kImgDelta, "resources/img/delta.png", 2, 56, 112},
    {kImgQuality, "resources/img/quality_selector.png", 5, 140, 190},
    {kImgAnalyzerMode, "resources/img/analyzer_source.png", 5, 112, 190},
    {kImgSideChain, "resources/img/scoffon.png", 2, 56, 112},
    {kImgPreFilter, "resources/img/prefilter.png", 2, 56, 112},
    {kImgBandPanel, "resources/img/bg_filter.png", 1, 1128, 132},
    {kImgFilterNumber, "resources/img/filternrmenu.png", 12, 46, 552},
    {kImgShowFilter, "resources/img/showhidefb.png", 2, 24, 92},
    {kImgThreshold, "resources/img/threshold.png", 51, 160, 8160},
    {kImgZoomOut, "resources/img/zoomminus.png", 2, 32, 64},
    {kImgZoomIn, "resources/img/zoomplus.png", 2, 32, 64},
    {kImgNextFilter, "resources/img/filternrmenu_next.png", 2, 22, 52},
    {kImgPreviousFilter, "resources/img/filternrmenu_prev.png", 2, 22, 52},
    {kImgAbSwitch, "resources/img/ab.png", 2, 68, 100},
    {kImgCopyAtoB, "resources/img/abcopy.png", 2, 68, 100},
    {kImgCopyBtoA, "resources/img/abcopy1.png", 2, 68, 100},
};
// Taken from the array itself, so it follows when rows are added. It has to be computed here,
// because the header declares the array without a bound and sizeof cannot be applied to it there.
const int kEditorImageCount = static_cast<int>(sizeof kEditorImages / sizeof kEditorImages[0]);

// Searches by id rather than indexing, so the order of the rows carries no meaning.
const EditorImage* FindEditorImage(int id) noexcept { return FindSkinImage(kEditorImages, id); }

}  // namespace morvane
