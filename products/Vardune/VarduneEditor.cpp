// The editor: one layout of 1060 x 696 pixels times the GUI scale, skinned with images stored at
// twice that resolution; the compact view with six band columns under the EQ display and the
// large view of the display alone; and the meters its tick sets from what the audio thread
// handed over.
#include <cstdio>
#include <iterator>

#include "framework/graphics/controls/IBackgroundControl.h"
#include "framework/graphics/controls/IBitmapControlClick1.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IBitmapControlGRMeter.h"
#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IDragButton.h"
#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "framework/graphics/controls/IParameterButton_ColoredBar.h"
#include "framework/graphics/controls/IParameterButton_ColoredBarHz.h"
#include "framework/graphics/controls/IParameterButton_ColoredBarStepped.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ISwitchControl_ExtActive1.h"
#include "framework/graphics/controls/ITextControlClick.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuTTScaleOS.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Vardune/Vardune.h"
#include "products/Vardune/VarduneEditorLayout.h"

using namespace vardune;

namespace {

// Builds the editor's controls once and afterwards only hides, moves, greys and feeds them.
// BuildEditorLayout stores the indices that AddControl returns in controls and senders, and the
// later methods find their controls by these numbers. RefreshDisplayControls applies the fetched
// settings: which view is up, where the display and zoom buttons lie, and what is greyed.
// ShowMeterControls writes the fetched readings into the meters. Both return early while the
// layout has not been built, and both rely on the tick having fetched before. Positions are
// written in unscaled layout pixels, half the pixel size of the images.
constexpr double kImageScale = 2.0;
constexpr int kMaxPresetNameLength = 17;
constexpr const char* kManualAddress = "https://www.quenfield.com/vardune/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/vardune/changes";
// Half the 304 pixel width of the band frame image, so neighbouring columns touch without a gap.
constexpr int kBandStride = 152;
// The large view's display reaches down by this much over the band columns.
constexpr int kLargeViewGain = 274;
// 864 by 350 layout pixels in the compact view. In the large view the bottom moves from 404 to
// 678, still inside the 696 pixel high editor.
const IBounds kDisplayBounds(98, 54, 962, 404);
// Left and top corners in the compact view, in the order EQ out, EQ in, frequency out, frequency
// in, reset. The code, image and tooltip arrays in BuildEditorLayout use the same order, and the
// large view adds kLargeViewGain to the second number.
constexpr int kZoomPosition[5][2] = {{947, 357}, {947, 375}, {911, 393}, {929, 393}, {947, 393}};

// Each row holds the id, the path, the number of frames and the pixel size of the whole sheet.
// Frames are stacked downwards: the 64 by 192 sheet with 3 frames has frames of 64 by 64, drawn at
// 32 by 32 when the GUI scale is 1. The sizes must be kept in step with the image files. The five
// curve buttons use consecutive ids from kImgShowCurve on, so no other image may take one of
// those.
const EditorImage kImages[] = {
    {kImgBackground, "resources/img/background.png", 1, 2120, 1392},
    {kImgBackgroundLarge, "resources/img/background1.png", 1, 2120, 1392},
    {kImgOsMode, "resources/img/selector_os.png", 3, 72, 132},
    {kImgBandActive, "resources/img/simple_knob.png", 3, 64, 192},
    {kImgValue, "resources/img/simple_parameter.png", 1, 128, 64},
    {kImgBandType, "resources/img/filter_selector.png", 3, 128, 192},
    {kImgChannelMode, "resources/img/filter_source.png", 5, 96, 220},
    {kImgAllSet, "resources/img/knob_threshold_set.png", 2, 60, 128},
    {kImgAllChange, "resources/img/knob_threshold_change.png", 2, 60, 128},
    {kImgMeterLit, "resources/img/meter1_in_a.png", 1, 60, 430},
    {kImgInputMeter, "resources/img/meter1_in_n.png", 1, 60, 430},
    {kImgGrMeterLit, "resources/img/meter1_gr_a1.png", 1, 60, 430},
    {kImgGrMeter12, "resources/img/meter1_gr_n1.png", 1, 60, 430},
    {kImgThresholdMarker, "resources/img/meter1_silder.png", 1, 60, 358},
    {kImgBypass, "resources/img/scope_button_ab.png", 2, 90, 64},
    {kImgAnalyserReset, "resources/img/scope_button_reset.png", 2, 90, 64},
    {kImgFreeze, "resources/img/scope_button_freeze.png", 2, 90, 64},
    {kImgBandSolo, "resources/img/solo_knob.png", 2, 32, 80},
    {kImgSideChain, "resources/img/ext_knob.png", 4, 32, 160},
    {kImgPresetButton, "resources/img/button_presets.png", 2, 46, 92},
    {kImgPreviousPreset, "resources/img/button_previous.png", 2, 46, 92},
    {kImgNextPreset, "resources/img/button_next.png", 2, 46, 92},
    {kImgLinkEq, "resources/img/linkEQ.png", 2, 32, 64},
    {kImgAnalyserOptions, "resources/img/setup_button.png", 2, 32, 64},
    {kImgShowCurve, "resources/img/showcurveall.png", 2, 32, 64},
    {kImgShowCurve + 1, "resources/img/showcurveleft.png", 2, 32, 64},
    {kImgShowCurve + 2, "resources/img/showcurveright.png", 2, 32, 64},
    {kImgShowCurve + 3, "resources/img/showcurvemid.png", 2, 32, 64},
    {kImgShowCurve + 4, "resources/img/showcurveside.png", 2, 32, 64},
    {kImgLargeScope, "resources/img/resize_button.png", 2, 32, 64},
    {kImgBandFrame, "resources/img/bandframe.png", 2, 304, 1072},
    {kImgGrMeter6, "resources/img/meter1_gr_n2.png", 1, 60, 430},
    {kImgGrMeter3, "resources/img/meter1_gr_n3.png", 1, 60, 430},
    {kImgMeterMode, "resources/img/mastermetermode.png", 5, 84, 160},
    {kImgPeakLed, "resources/img/peak_LED.png", 11, 60, 176},
    {kImgMeterChannelMode, "resources/img/mastermetechannelrmode.png", 6, 106, 144},
    {kImgMainMeterIn, "resources/img/meter2_in_n.png", 1, 60, 430},
    {kImgMainMeterOut, "resources/img/meter2_gr_n1.png", 1, 60, 430},
    {kImgFennick, "resources/img/fennick.png", 3, 128, 96},
    {kImgMonitor, "resources/img/scope_button_monitor.png", 2, 90, 64},
    {kImgZoomOut, "resources/img/zoomminus.png", 2, 32, 64},
    {kImgZoomIn, "resources/img/zoomplus.png", 2, 32, 64},
    {kImgViewReset, "resources/img/zoomreset.png", 2, 32, 64},
};

// Fixes the face and the vertical setting for the editor's styles, so MakeStyles varies only size,
// colour, weight and alignment.
IFontStyle Style(int size, const IArgbColour& colour, int weight, int align) {
  IFontStyle style(size, &colour, "Verdana", weight, align);
  style.vertical = 3;
  return style;
}

// MakeStyles fills these by position, so a field added or moved here needs the same change in its
// list. The compiler would not notice two swapped styles, as the fields share one type.
struct Styles {
  IFontStyle presetName, value, bandOn, bandOff, bandReadout, mainReadout;
};

Styles MakeStyles() {
  const IArgbColour grey(255, 129, 129, 129), white(255, 255, 255, 255), black(255, 0, 0, 0),
      dim(255, 127, 127, 127);
  // The black and the dim style are a pair for the number on a band's switch, for on and off. The
  // last two differ only in alignment: band read-outs use 1, main read-outs 2.
  return {Style(23, grey, 1, 1), Style(13, white, 0, 1), Style(15, black, 1, 1),
          Style(15, dim, 1, 1),  Style(13, white, 0, 1), Style(13, white, 0, 2)};
}

// The bar colours group the settings: green for a band's filter, brown for its dynamics, grey for
// the display, the output and the mix.
const IArgbColour kGreenBar(255, 75, 101, 62), kBrownBar(255, 117, 86, 65), kGreyBar(255, 69, 69, 69);
// Grey marks held peaks, on the band meters and the main meters alike; yellow marks the threshold
// that can be dragged.
const IArgbColour kMarkerGrey(255, 127, 127, 127), kMarkerYellow(255, 255, 255, 0);

}  // namespace

// The image table is private to this unit, so code elsewhere looks up an entry through this
// function.
const EditorImage* vardune::FindEditorImage(int id) noexcept { return FindSkinImage(kImages, id); }

// Zero could be the index of a real control, so unbuilt slots are marked with -1. The refresh
// methods treat a negative index as a sign that there is no layout yet.
Vardune::EditorControlIndices::EditorControlIndices() noexcept {
  for (int& i : bandFrame) i = -1;
  for (DynamicBandControlSet& set : band)
    for (int& i : set.control) i = -1;
  for (auto& row : bandMeter)
    for (int& i : row) i = -1;
  for (int& i : allFilters) i = -1;
  for (int& i : zoom) i = -1;
  for (int& i : showCurve) i = -1;
  for (int& i : mainMeter) i = -1;
}

// Mode 0 builds the whole layout, mode 1 rescales the one that exists, and other modes or a null
// graphics do nothing. Mode 0 adds controls without removing earlier ones, and it overwrites the
// stored indices.
void Vardune::BuildEditorLayout(IGraphics* graphics, int mode) {
  if (!graphics) return;
  // Rescaling returns before any control is added, so the indices stored by the first build stay
  // in use.
  if (mode == 1) {
    RescaleEditor(*graphics, kImageScale);
    return;
  }
  if (mode != 0) return;

  graphics->AddBackgroundPanel(IArgbColour(255, 0, 0, 0));
  graphics->tooltips = mirror.toggleTooltips != 0;
  graphics->hoverHandling = true;
  // The settings that only menus and the display's commands enter are bound here.
  for (int index : {kGuiScale, kToggleTooltips, kShowOnlySelectedCurve, kEqCheatSheet})
    graphics->AddControl(new IHiddenParameterControl(this, index));
  ScaleEditor(*graphics, kImageScale);

  const Styles styles = MakeStyles();
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImages, id); };
  const ISkinImage valueImage = image(kImgValue);
  // These helpers pass on the index from AddControl. Callers keep it only for controls that are
  // reached again later, such as those hidden in the large view.
  auto button = [&](int x, int y, int index, const IArgbColour& bar, const char* tooltip) {
    return graphics->AddControl(new IParameterButton_ColoredBar(this, x, y, index, valueImage, styles.value, bar, true,
                                                                false, false, false, 8.0),
                                tooltip);
  };
  // Like button, with four more numbers for the stepping. It serves the settings in decibels, such
  // as gain, threshold and range, and also the slope.
  auto stepped = [&](int x, int y, int index, const IArgbColour& bar, const char* tooltip) {
    return graphics->AddControl(
        new IParameterButton_ColoredBarStepped(this, x, y, index, valueImage, styles.value, bar, true, false, false,
                                               false, 8.0, 30, 1.0, 0.1, 3.0),
        tooltip);
  };
  auto popup = [&](int x, int y, int index, int id, const char* tooltip) {
    return graphics->AddControl(new IMyPopupMenu(this, x, y, index, image(id), true, false, false), tooltip);
  };
  auto toggle = [&](int x, int y, int index, int id, const char* tooltip) {
    return graphics->AddControl(new ISwitchControl_Ext(this, x, y, index, image(id)), tooltip);
  };

  // Both backgrounds lie at the same place; RefreshDisplayControls hides one and shows the other,
  // so switching views loads no image.
  controls.background = graphics->AddControl(new IBackgroundControl(this, 0, 0, image(kImgBackground)));
  controls.backgroundLarge = graphics->AddControl(new IBackgroundControl(this, 0, 0, image(kImgBackgroundLarge)));
  graphics->AddControl(new IExtPresetMenuNew(
                           this, IResizeLayout::FromBounds(IBounds(199, 14, 467, 37)), 199, 14, image(kImgPresetButton),
                           IBounds(225, 14, 409, 37), styles.presetName, 416, 14, image(kImgPreviousPreset), 444, 14,
                           image(kImgNextPreset), kCommandPresetSaved, kCommandSaveDefault, -1, FactoryPresetCount(),
                           ProductDataFolder().Get(), "tps fxp", "tps", kMaxPresetNameLength, DefaultRecord()),
                       "Preset menu");
  graphics->AddControl(new IMyHelpMenuTTScaleOS(this, IBounds(974, 22, 1054, 55), kManualAddress, kChangeLogAddress,
                                                kToggleTooltips, -1, kGuiScale, -1, -1),
                       "Info menu");
  popup(41, 15, kOsMode, kImgOsMode, "Oversampling");
  popup(133, 15, kAnalyzerMode, kImgChannelMode, "Analyzer mode");

  // MakeDisplay has already attached the scope and applied the current settings when it returns.
  // The index stored next is what ShowMeterControls tests to see whether the layout exists.
  IScope* scope = MakeDisplay(kDisplayBounds);
  controls.display = graphics->AddControl(scope);

  // The band columns.
  const ISkinImage frameImage = image(kImgBandFrame);
  // Fills slots 0 to 13 of each band's set; the meter loop further down adds 14 to 21.
  // RefreshDisplayControls hides the set as a whole and does not test single indices, so no slot
  // may be left at -1.
  for (int b = 0; b < kBands; ++b) {
    // The first column starts at 67 and the sixth at 827, ending at 979, just before the column
    // for all filters.
    const int x0 = 67 + kBandStride * b;
    int* set = controls.band[b].control;
    auto p = [b](int setting) { return BandParam(b, setting); };
    char number[8];
    std::snprintf(number, sizeof number, "%d", b + 1);
    // The frame is stored twice: as slot 0, so that it is hidden with its band, and in bandFrame,
    // so that it can be reached by itself.
    set[0] = controls.bandFrame[b] = graphics->AddControl(new IBitmapControlExt(this, x0, 422, frameImage));
    set[1] = graphics->AddControl(new ISwitchControl_ExtActive1(this, x0 + 1, 420, p(kActive), image(kImgBandActive),
                                                                styles.bandOn, styles.bandOff, number),
                                  "Filter off/static/dynamic");
    set[2] = toggle(x0 + 32, 426, p(kSolo), kImgBandSolo, "Filter solo");
    set[3] = popup(x0 + 48, 426, p(kExtSc), kImgSideChain, "Toggle intern/extern narrow band/full band side chain");
    set[4] = popup(x0, 444, p(kType), kImgBandType, "Filter type LS/Peak/HS");
    set[5] = popup(x0 + 8, 473, p(kChMode), kImgChannelMode, "Filter channel stereo/left/right/mid/side");
    set[6] = graphics->AddControl(new IParameterButton_ColoredBarHz(this, x0, 492, p(kFreq), valueImage, styles.value,
                                                                    kGreenBar, true, false, false, false, 8.0),
                                  "Filter frequency");
    set[7] = button(x0, 516, p(kQ), kGreenBar, "Filter Q");
    set[8] = stepped(x0, 540, p(kMakeup), kGreenBar, "Filter (static) gain");
    set[9] = stepped(x0, 564, p(kThreshold), kBrownBar, "Filter threshold");
    set[10] = button(x0, 588, p(kRatio), kBrownBar, "Filter ratio (Comp: ratio > 1.0, Expander: ratio < 1.0)");
    set[11] = button(x0, 612, p(kAttack), kBrownBar, "Filter attack");
    set[12] = button(x0, 636, p(kRelease), kBrownBar, "Filter release");
    set[13] = stepped(x0, 660, p(kRange), kBrownBar, "Filter max. gain reduction");
  }

  // The all-filters column.
  {
    // A drag entry becomes a button that is pulled to change a setting of all bands; the others
    // act on a click. The code is a command, not a parameter index.
    struct Entry {
      bool drag;
      int x, y, code;
      const char* tooltip;
    };
    static constexpr Entry kEntries[12] = {
        {false, 1021, 420, kCommandToggleAllStaticDynamic, "Toggle all filter static/dynamic; shift off/dynamic"},
        {true, 987, 492, kCommandAllFrequencies, "Change frequency of all filter"},
        {true, 987, 516, kCommandAllQs, "Change Q of all filter"},
        {true, 987, 540, kCommandAllGains, "Change gain of all filter"},
        {true, 987, 564, kCommandAllThresholds, "Change threshold of all filter"},
        {false, 1021, 564, kCommandThresholdsFromMaxima, "Set threshold of all filter depending on max. level"},
        {true, 987, 588, kCommandAllRatios, "Change ratio of all filter"},
        {true, 987, 612, kCommandAllAttacks, "Change attack of all filter"},
        {false, 1021, 612, kCommandAttacksFromFrequencies, "Set attack of filter depending on current frequency"},
        {true, 987, 636, kCommandAllReleases, "Change release of all filte"},
        {false, 1021, 636, kCommandReleasesFromFrequencies, "Set release of filter depending on current frequency"},
        {true, 987, 660, kCommandAllRanges, "Change max. gain reduction of all filter"},
    };
    // The position in the table is also the slot in allFilters. RefreshDisplayControls uses each
    // slot unchecked, so the table, this count and the array must grow together.
    for (int k = 0; k < 12; ++k) {
      const Entry& e = kEntries[k];
      if (e.drag) {
        controls.allFilters[k] =
            graphics->AddControl(new IDragButton(this, e.x, e.y, e.code, image(kImgAllChange)), e.tooltip);
        // The slot is the distance from kCommandAllFrequencies, so that must remain the lowest
        // code among the drag entries. A lower one would write in front of the array.
        senders.groupButton[e.code - kCommandAllFrequencies] = controls.allFilters[k];
      } else {
        controls.allFilters[k] =
            graphics->AddControl(new IClickControl(this, e.x, e.y, e.code, image(kImgAllSet)), e.tooltip);
      }
    }
  }

  // The display-range column.
  button(14, 116, kFScale, kGreyBar, "Spectrum/EQ frequency range scale");
  button(14, 156, kFOffset, kGreyBar, "Spectrum/EQ frequency range offset");
  button(14, 220, kGScale, kGreyBar, "Spectrum/EQ magnitude range scale");
  stepped(14, 260, kDbOffset, kGreyBar, "Spectrum/EQ magnitude range offset");
  stepped(14, 300, kSlope, kGreyBar, "Spectrum-display slope");
  toggle(60, 346, kLinkEq, kImgLinkEq, "Links EQ and spectrum magnitude range");
  // RefreshDisplayControls greys this while the link switch above it is on.
  button(14, 364, kEqScale, kGreyBar, "EQ magnitude range scale");

  // The top bar and the right column.
  toggle(574, 27, kHold, kImgFreeze, "Spectrum analyzer freeze");
  toggle(574, 7, kAb, kImgBypass, "Bypass filter");
  controls.analyserReset = graphics->AddControl(
      new IClickControl(this, 630, 7, kCommandResetSpectra, image(kImgAnalyserReset)), "Spectrum analyzer reset");
  popup(645, 27, kFennickLiteMode, kImgFennick, "Fennick Lite perceptual loudness matching: off/fast/slow");
  toggle(686, 7, kMonitor, kImgMonitor, "Toggle Delta Monitor Mode");
  button(14, 60, kAnalyzerSpeed, kGreyBar, "Spectrum analyzer update speed");
  stepped(980, 377, kOutputGain, kGreyBar, "Output Volume");
  button(980, 65, kMix, kGreyBar, "Mix input with processed signal");
  {
    static constexpr const char* kCurveTips[5] = {"Stereo spectrum response curve", "Left spectrum response curve",
                                                  "Right spectrum response curve", "Mid spectrum response curve",
                                                  "Side spectrum response curve"};
    // The parameters and the images are both counted up by k, so both must run in the order
    // stereo, left, right, mid, side. The step of 16 is half the 32 pixel image width, which
    // places the buttons edge to edge from 482 to 562.
    for (int k = 0; k < 5; ++k)
      controls.showCurve[k] = toggle(482 + 16 * k, 24, kShowCurveAll + k, kImgShowCurve + k, kCurveTips[k]);
  }

  // The pointer is kept in a variable because the entries are added after the control itself.
  auto* menu = new IAnalyzerMenu(this, 943, 59, image(kImgAnalyserOptions));
  graphics->AddControl(menu, "Analyzer options menu");
  {
    struct Entry {
      const char* text;
      int code, kind;
    };
    // The codes are parameter indices here, and the rows without text use -1 because they stand
    // for no parameter. Submenu kinds go to settings with more than a plain on and off choice or
    // with named choices.
    static constexpr Entry kEntries[] = {
        {"Pre Filter Spectrum", kPreFilterSpectrum, IAnalyzerMenu::kToggle},
        {"Sidechain Spectrum", kSidechainSpectrum, IAnalyzerMenu::kToggle},
        {"Post Filter Spectrum", kPostFilterSpectrum, IAnalyzerMenu::kToggle},
        {"Post Predictive Spectrum", kPredictivePostSpectrum, IAnalyzerMenu::kToggle},
        {"Delta Spectrum", kDeltaSpectrum, IAnalyzerMenu::kToggle},
        {"Spectrum Type", kSmoothSpectrumCurve, IAnalyzerMenu::kThirdSubmenu},
        {"Max Spectrum", kShowMax, IAnalyzerMenu::kToggle},
        {"HiRes Spectrum", kHiResAnalyzer, IAnalyzerMenu::kToggle},
        {"Spectrogram", kSpectrogramMode, IAnalyzerMenu::kSecondSubmenu},
        {nullptr, -1, IAnalyzerMenu::kToggle},
        {"Frequency Tracker", kFrequencyTracking, IAnalyzerMenu::kFourthSubmenu},
        {nullptr, -1, IAnalyzerMenu::kToggle},
        {"Show Grid", kAnalyzerShowGrid, IAnalyzerMenu::kToggle},
        {"Show Pre-Filter Curves", kShowPreFilterCurves, IAnalyzerMenu::kToggle},
        {"Show Musical Note", kShowMusicalNote, IAnalyzerMenu::kToggle},
        {"Show only selected curve", kShowOnlySelectedCurve, IAnalyzerMenu::kToggle},
        {"EQ Cheat Sheet", kEqCheatSheet, IAnalyzerMenu::kFirstSubmenu},
        {nullptr, -1, IAnalyzerMenu::kToggle},
    };
    for (const Entry& e : kEntries) menu->AddMenuItem(e.text, e.code, e.kind);
    // Added apart from the table because its code is a command and it passes one argument more
    // than the other entries.
    menu->AddMenuItem("Reset Analyzer View", kCommandResetAnalyzerView, IAnalyzerMenu::kCommand,
                      AnalyzerMenuItem::kNoDialog);
  }

  {
    static constexpr int kCodes[5] = {kCommandEqZoomOut, kCommandEqZoomIn, kCommandFrequencyZoomOut,
                                      kCommandFrequencyZoomIn, kCommandViewReset};
    static constexpr int kIds[5] = {kImgZoomOut, kImgZoomIn, kImgZoomOut, kImgZoomIn, kImgViewReset};
    static constexpr const char* kTips[5] = {"EQ Zoom Out", "EQ Zoom In", "Freq. Zoom Out", "Freq. Zoom In",
                                             "View reset"};
    // Placed for the compact view, without the GUI scale; RefreshDisplayControls later moves the
    // buttons to where the current view needs them. Both zoom pairs share the same two images and
    // differ only in their command.
    for (int k = 0; k < 5; ++k)
      controls.zoom[k] = graphics->AddControl(
          new IClickControl(this, kZoomPosition[k][0], kZoomPosition[k][1], kCodes[k], image(kIds[k])), kTips[k]);
  }
  toggle(101, 59, kLargeScope, kImgLargeScope, "Toggle compact/large spectrum view");

  // The meter groups inside the band columns.
  const ISkinImage meterLit = image(kImgMeterLit), grLit = image(kImgGrMeterLit);
  for (int b = 0; b < kBands; ++b) {
    // 74 pixels to the right of the column's left edge, which leaves the left part for the
    // settings. The gain meter follows 38 pixels further on.
    const int x1 = 141 + kBandStride * b;
    // Slots 14 to 20 must stay in this order: level bar, maximum marker, threshold marker, gain
    // bar, held gain marker, maximum text, held gain text. ShowMeterControls addresses them by
    // position.
    int* set = controls.band[b].control;
    set[14] = graphics->AddControl(new IBitmapControlClick1(this, x1, 453, -1, meterLit, image(kImgInputMeter), true));
    set[15] = graphics->AddControl(new IBitmapControlSlider2(this, x1, 453, meterLit, -1, kMarkerGrey));
    // The marker starts 36 pixels below the meter's top because the threshold ends at 0 dB while
    // the meter reaches 12. On a 215 pixel high meter spanning 72 dB, 12 dB take about 36 pixels,
    // and the remaining 179 are the height of the marker's image.
    set[16] = graphics->AddControl(new IBitmapControlSlider2(this, x1, 489, image(kImgThresholdMarker),
                                                             kCommandBandMeters + 3 * b + 2, kMarkerYellow),
                                   "Input meter, mouse drag/wheel to change threshold");
    // Kept a second time so that the slider can be found by its band alone.
    senders.thresholdSlider[b] = set[16];
    set[17] = graphics->AddControl(new IBitmapControlGRMeter(this, x1 + 38, 453, -1, grLit, image(kImgGrMeter12),
                                                             image(kImgGrMeter6), image(kImgGrMeter3), -60, 12));
    set[18] = graphics->AddControl(new IBitmapControlSlider2(this, x1 + 38, 453, grLit, -1, kMarkerGrey));
    // Each band owns three consecutive codes from kCommandBandMeters: maximum read-out, held gain
    // read-out and threshold slider. Band index 2 therefore has offsets 6, 7 and 8, and the
    // multiplier must change if a fourth is added.
    set[19] = graphics->AddControl(new ITextControlClick(this, IBounds(x1 + 1, 670, x1 + 31, 682), styles.bandReadout,
                                                         "-inf", kCommandBandMeters + 3 * b),
                                   "Max input, click to reset");
    set[20] = graphics->AddControl(new ITextControlClick(this, IBounds(x1 + 39, 670, x1 + 69, 682), styles.bandReadout,
                                                         "0.0", kCommandBandMeters + 3 * b + 1),
                                   "Max gain reduction, click to reset");
    // Lies exactly over the gain meter to offer the scale choice there. It is hidden with its band
    // but is not copied to bandMeter below, as it shows no reading.
    set[21] = graphics->AddControl(
        new IMyPopupMenu(this, x1 + 38, 453, kGrMeterMode, image(kImgGrMeter12), false, false, false),
        "Right mouse click for menu");
    for (int k = 0; k < 7; ++k) controls.bandMeter[b][k] = set[DynamicBandControlSet::kFirstMeter + k];
  }

  // The main meters: bar, peak marker, maximum read-out and over LED, first then second.
  for (int side = 0; side < 2; ++side) {
    const int x = side == 0 ? 978 : 1018, textLeft = side == 0 ? 980 : 1018;
    // Two is taken off so that code + 2, used by the read-out, is the maximum command itself. Bar,
    // marker, read-out and LED thus take four consecutive codes, and the two sides' ranges must
    // not overlap.
    const int code = side == 0 ? kCommandInputMaximum - 2 : kCommandOutputMaximum - 2;
    // Each side has four slots: the first uses 0 to 3, the second 4 to 7. The refresh methods
    // count in the same way.
    int* meter = controls.mainMeter + 4 * side;
    meter[0] = graphics->AddControl(new IBitmapControlClick1(
        this, x, 132, code, meterLit, image(side == 0 ? kImgMainMeterIn : kImgMainMeterOut), true));
    meter[1] = graphics->AddControl(new IBitmapControlSlider2(this, x, 132, meterLit, code + 1, kMarkerGrey));
    meter[2] = graphics->AddControl(
        new ITextControlClick(this, IBounds(textLeft, 348, textLeft + 30, 364), styles.mainReadout, "-inf", code + 2),
        "Max value, click to reset");
    meter[3] =
        graphics->AddControl(new IClickControl(this, x, 150, code + 3, image(kImgPeakLed)), "Over LED, click to reset");
  }
  popup(992, 130, kMainMeterMode, kImgMeterMode, "Meter modes: Peak/RMS/EBU/VU");
  popup(986, 110, kMainChannelMode, kImgMeterChannelMode, "Meter Channels: IN/OUT, IN L/R, OUT L/R, IN M/S, OUT M/S");

  // The controls take their drawn size now, not only after the first resize.
  LayOutEditor(*graphics);
}

// The refresh must follow the build or rescale, since that places controls without regard to the
// large view. Visibility, the display's height and the zoom buttons are then set again from the
// current settings.
void Vardune::RebuildGui(int mode) {
  BuildEditorLayout(editor, mode);
  RefreshDisplayControls();
}

// Works from the fetched settings and not from the mirror, so the tick fetches and calls
// ShowDisplaySettings before this. Calling it again with unchanged settings gives the same result.
void Vardune::RefreshDisplayControls() {
  if (!editor || controls.background < 0) return;
  IGraphics* graphics = editor;
  auto control = [graphics](int index) { return graphics->GetControl(index); };
  const VarduneMirrors& m = displaySettings.Current().view;

  const bool large = m.largeScope != 0;
  control(controls.background)->SetHidden(large);
  control(controls.backgroundLarge)->SetHidden(!large);
  for (int index : controls.allFilters) control(index)->SetHidden(large);
  for (const DynamicBandControlSet& set : controls.band)
    for (int index : set.control) control(index)->SetHidden(large);

  // The view's geometry at the GUI scale.
  auto scaled = [graphics](int left, int top, int right, int bottom) {
    // Edges are cut to whole pixels, not rounded: at a scale of 1.25, a left edge of 98 becomes
    // 122. These bounds are set directly, so the scale has to be applied here.
    return IBounds(int(left * graphics->guiScaleX), int(top * graphics->guiScaleY), int(right * graphics->guiScaleX),
                   int(bottom * graphics->guiScaleY));
  };
  const int gain = large ? kLargeViewGain : 0;
  if (display) {
    // Drawing area and mouse area change together, or clicks would miss what is drawn. Read-outs
    // and band handles are placed again afterwards, once the new bounds are in force.
    display->drawBounds = display->hitBounds =
        scaled(kDisplayBounds.left, kDisplayBounds.top, kDisplayBounds.right, kDisplayBounds.bottom + gain);
    display->LayoutReadouts();
    display->UpdateBandHandles();
    display->needsRedraw = true;
  }
  for (int k = 0; k < 5; ++k) {
    IControl* zoom = control(controls.zoom[k]);
    // Moves the buttons down with the display's lower edge: the reset button goes from 393 to 667
    // in the large view. The 16 pixel squares match the halved image size.
    const int x = kZoomPosition[k][0], y = kZoomPosition[k][1] + gain;
    zoom->drawBounds = zoom->hitBounds = scaled(x, y, x + 16, y + 16);
    zoom->needsRedraw = true;
  }

  graphics->SetParameterControlsGreyed(kEqScale, m.linkEq != 0);

  // The selector's tooltip names five channel choices, 0 to 4; 5 is the one beyond them, in which
  // the main meters are greyed.
  const bool metersOff = m.mainChannelMode == 5;
  for (int side = 0; side < 2; ++side)
    for (int slot = 0; slot < 3; ++slot) control(controls.mainMeter[4 * side + slot])->SetGreyed(metersOff);
  graphics->SetParameterControlsGreyed(kMainMeterMode, metersOff);
}

// Does not fetch, so it shows what the tick last took over. ShowBandMeters uses the same
// conversion on the same readings, which keeps the meters in the columns and the dial in the
// display in agreement.
void Vardune::ShowMeterControls() {
  if (!editor || controls.display < 0) return;
  IGraphics& g = *editor;
  const MeterReadings& readings = meterHandover.Current();
  const BandDisplay& curves = bandDisplay.Current();
  for (int b = 0; b < kBands; ++b) {
    const BandMeterView view =
        MakeBandMeterView(readings.band[b], curves.band[b].threshold, curves.ab, curves.grMeterMode);
    const int* meter = controls.bandMeter[b];
    g.SetControlValue(meter[0], view.level);
    g.SetControlValue(meter[1], view.maximum);
    g.SetControlValue(meter[2], view.threshold);
    g.SetControlValue(meter[3], view.gain);
    g.SetControlValue(meter[4], view.heldGain);
    g.GetControl(meter[5])->SetText(view.maximumText);
    g.GetControl(meter[6])->SetText(view.heldGainText);
    // The cast is unchecked and holds only while slot 3 of the meter group is the gain meter made
    // in BuildEditorLayout. The mode is the one that scaled view.gain, so the meter's scale and
    // its bar change together.
    static_cast<IBitmapControlGRMeter*>(g.GetControl(meter[3]))->scaleMode = curves.grMeterMode;
  }
  for (int side = 0; side < 2; ++side) {
    const MainMeterView view = MakeMainMeterView(readings, side);
    // The same grouping by four as in BuildEditorLayout: the first three slots show level, maximum
    // and text, and the last takes the lamp value unchanged.
    const int* meter = controls.mainMeter + 4 * side;
    g.SetControlValue(meter[0], view.level);
    g.SetControlValue(meter[1], view.maximum);
    g.GetControl(meter[2])->SetText(view.maximumText);
    g.SetControlValue(meter[3], view.lamp);
  }
}
