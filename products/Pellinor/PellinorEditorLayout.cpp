#include "products/Pellinor/PellinorEditorLayout.h"

namespace pellinor {

namespace {

// Frames are stacked top to bottom.
constexpr SkinImageEntry kImages[] = {
    {kImgBackground, "resources/img/background.png", 1, 1744, 1264},
    {kImgLargeBackground, "resources/img/background1.png", 1, 1744, 1264},
    {kImgOsMode, "resources/img/selector_os.png", 3, 120, 120},
    {kImgBandOnOff, "resources/img/simple_knob.png", 2, 72, 64},
    {kImgBandType, "resources/img/filter_selector.png", 16, 120, 640},
    {kImgBandSlope, "resources/img/selector_slope.png", 16, 120, 640},
    {kImgFilterMode, "resources/img/selector_filtermode.png", 7, 200, 280},
    {kImgChannel, "resources/img/filter_source.png", 5, 120, 200},
    {kImgPhase, "resources/img/selector_phaseinvert.png", 2, 120, 80},
    {kImgFreeze, "resources/img/Freeze.png", 2, 88, 136},
    {kImgAnalyserReset, "resources/img/Reset.png", 2, 88, 136},
    {kImgBypass, "resources/img/bypass.png", 2, 88, 136},
    {kImgBandFrame, "resources/img/bandframe.png", 2, 124, 704},
    {kImgPresetButton, "resources/img/button_presets.png", 2, 46, 92},
    {kImgPreviousPreset, "resources/img/button_previous.png", 2, 46, 92},
    {kImgNextPreset, "resources/img/button_next.png", 2, 46, 92},
    {kImgLargeScope, "resources/img/resize_button.png", 2, 32, 64},
    {kImgAnalyserOptions, "resources/img/setup_button.png", 2, 32, 64},
    {kImgLinkEq, "resources/img/linkEQ.png", 2, 40, 64},
    {kImgScaleKnob, "resources/img/scale.png", 101, 120, 5656},
    {kImgOffsetKnob, "resources/img/offset.png", 101, 120, 5656},
    {kImgShowCurveAll, "resources/img/showcurveall.png", 2, 32, 64},
    {kImgShowCurveAll + 1, "resources/img/showcurveleft.png", 2, 32, 64},
    {kImgShowCurveAll + 2, "resources/img/showcurveright.png", 2, 32, 64},
    {kImgShowCurveAll + 3, "resources/img/showcurvemid.png", 2, 32, 64},
    {kImgShowCurveAll + 4, "resources/img/showcurveside.png", 2, 32, 64},
    {kImgMeterTrack, "resources/img/meter1_in_a.png", 1, 60, 432},
    {kImgMeterFillA, "resources/img/meter2_in_n.png", 1, 60, 432},
    {kImgMeterFillB, "resources/img/meter2_gr_n1.png", 1, 60, 432},
    {kImgMeterMode, "resources/img/mastermetermode.png", 5, 100, 160},
    {kImgPeakLed, "resources/img/peak_LED.png", 11, 60, 132},
    {kImgMeterChannelMode, "resources/img/mastermetechannelrmode.png", 6, 112, 216},
    {kImgFennick, "resources/img/fennick.png", 3, 132, 120},
    {kImgBandSolo, "resources/img/solo_knob.png", 2, 36, 56},
    {kImgZoomOut, "resources/img/zoomminus.png", 2, 32, 64},
    {kImgZoomIn, "resources/img/zoomplus.png", 2, 32, 64},
    {kImgZoomReset, "resources/img/zoomreset.png", 2, 32, 64},
};

}  // namespace

const std::span<const SkinImageEntry> kEditorImages{kImages};

}  // namespace pellinor
