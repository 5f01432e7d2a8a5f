// The editor: one fixed layout of 872 x 632 pixels times the GUI scale, skinned with images stored
// at twice that resolution, and the rules that show, hide, move and grey its controls.
#include <cstdio>

#include "dsp/eq/display/EqEditorParts.h"
#include "framework/graphics/controls/IBackgroundControl.h"
#include "framework/graphics/controls/IBitmapControlClick1.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/controls/IParameterButtonExtHz.h"
#include "framework/graphics/controls/IParameterButtonExtStepped.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ISwitchControl_ExtActive.h"
#include "framework/graphics/controls/ITextControlClick.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuTTScaleOS.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Pellinor/Pellinor.h"
#include "products/Pellinor/PellinorEditorLayout.h"
#include "products/Pellinor/dsp/EqProductParts.h"

using namespace pellinor;

namespace {

// Image pixels per editor unit. It goes to the scaling calls in BuildEditorLayout and divides
// frame sizes in RefreshDisplayControls, so it has to agree with the resolution of the images in
// kEditorImages.
constexpr double kImageScale = 2.0;
constexpr int kMaxPresetNameLength = 31;
constexpr const char* kManualAddress = "https://www.quenfield.com/pellinor/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/pellinor/changes";

// The display and the controls under it, in the normal and the large-scope view.
const IBounds kScopeBounds(92, 84, 789, 428), kLargeScopeBounds(92, 84, 789, 604);
// Entry k belongs to parameter kShowCurveAll + k. The x positions serve both views; only the row
// below the display changes, to stay just under its lower edge (428 or 604).
constexpr int kCurveToggleX[5] = {709, 725, 741, 757, 773};
constexpr int kCurveToggleY = 435, kLargeCurveToggleY = 612;
// The zoom and reset buttons sit in the display's lower right corner, inside its gain labels on
// the right and its frequency labels along the bottom, which they would cover at the edge.
struct ButtonPlace {
  // The x is shared by both views. largeY is y plus 177, which follows the display's lower edge as
  // it drops by 176.
  int x, y, largeY;
};
// The index is the offset from kCodeEqZoomOut: EQ out, EQ in, frequency out, frequency in, reset.
// Reordering the entries would put a button in another command's place.
constexpr ButtonPlace kDisplayButtons[5] = {
    {742, 357, 534}, {742, 375, 552}, {706, 393, 570}, {724, 393, 570}, {742, 393, 570}};

// MakeStyles fills this by position, so a field that is added or moved here needs the same change
// in its initialiser list.
struct Styles {
  IFontStyle preset, value, viewValue, knob, switchOn, switchOff, meter;
};

IFontStyle Style(int size, const IArgbColour& colour, int weight, int align, int vertical, int quality) {
  IFontStyle style(size, &colour, "Verdana", weight, align, 0, quality);
  style.vertical = vertical;
  return style;
}

// The initialisers follow the field order of Styles: preset, value, viewValue, knob, switchOn,
// switchOff, meter. All fields have one type, so a swapped pair would still compile and only show
// as wrong text.
Styles MakeStyles() {
  constexpr int kClearType = 3, kCentred = 3, kTop = 1;
  const IArgbColour grey(255, 159, 160, 161), white(255, 255, 255, 255), gold(255, 195, 185, 114),
      knob(255, 0xc5, 0xc6, 0xc7), black(255, 0, 0, 0), dim(255, 127, 127, 127);
  return {Style(14, grey, 1, 1, kCentred, kClearType),  Style(13, white, 1, 1, kCentred, kClearType),
          Style(13, gold, 1, 1, kCentred, kClearType),  Style(13, knob, 0, 1, kTop, kClearType),
          Style(14, black, 1, 1, kCentred, kClearType), Style(14, dim, 1, 1, kCentred, kClearType),
          Style(13, white, 0, 2, kCentred, 0)};
}

// A control placed anew at (x, y) in editor units, its size kept; it keeps the place across
// rescales.
void MoveControl(IControl* control, int x, int y, int width, int height) {
  // The layout is replaced first because the scaled bounds on the next line are computed from the
  // control's own state. Setting the bounds alone would lose the new place at the next rescale.
  control->layout = IResizeLayout::FromBounds(IBounds(x, y, x + width, y + height));
  control->SetBounds(control->ComputeScaledBounds());
  control->needsRedraw = true;
}

}  // namespace

// Mode 0 adds the whole set of controls, mode 1 only rescales those already there, and any other
// mode or a null graphics does nothing. The control indices stored here are what
// RefreshDisplayControls and the meter display use later.
void Pellinor::BuildEditorLayout(IGraphics* graphics, int mode) {
  if (!graphics) return;
  if (mode == 1) {
    RescaleEditor(*graphics, kImageScale);
    return;
  }
  if (mode != 0) return;

  graphics->hoverHandling = true;
  graphics->AddBackgroundPanel(IArgbColour(255, 0, 0, 0));
  graphics->tooltips = mirror.toggleTooltips != 0;
  ScaleEditor(*graphics, kImageScale);

  const Styles styles = MakeStyles();
  // Images are looked up by id in kEditorImages, so an id used below needs an entry in that table.
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kEditorImages, id); };
  auto selector = [&](int x, int y, int param, int id, const char* tooltip) {
    return graphics->AddControl(new IMyPopupMenu(this, x, y, param, image(id), true, false, false), tooltip);
  };
  auto switchControl = [&](int x, int y, int param, int id, const char* tooltip) {
    return graphics->AddControl(new ISwitchControl_Ext(this, x, y, param, image(id)), tooltip);
  };
  // Unlike the helpers above, this one takes a command code in place of a parameter index.
  // ApplyParameterChange passes codes from kCodeScope upwards on to ApplyEditorCommand.
  auto click = [&](int x, int y, int code, int id, const char* tooltip) {
    return graphics->AddControl(new IClickControl(this, x, y, code, image(id)), tooltip);
  };
  auto stepped = [&](const IBounds& bounds, int param, const IFontStyle& style, int dragLength, const char* tooltip) {
    return graphics->AddControl(
        new IParameterButtonExtStepped(this, bounds, param, style, 0, 8.0, dragLength, 1.0, 0.1, 3.0), tooltip);
  };

  // The title row and the global controls.
  backgroundControl = graphics->AddControl(new IBackgroundControl(this, 0, 0, image(kImgBackground)));
  // Both backgrounds are made at the same place, and RefreshDisplayControls hides one of them
  // according to the view.
  largeBackgroundControl = graphics->AddControl(new IBackgroundControl(this, 0, 0, image(kImgLargeBackground)));
  {
    const HeapString userFolder = ProductDataFolder();
    graphics->AddControl(new IExtPresetMenuNew(this, IResizeLayout::FromBounds(IBounds(331, 7, 594, 30)), 331, 7,
                                               image(kImgPresetButton), IBounds(356, 7, 538, 29), styles.preset, 543, 7,
                                               image(kImgPreviousPreset), 571, 7, image(kImgNextPreset),
                                               kCodeRebuildPresetList, kCodeSaveDefaultPreset, -1, FactoryPresetCount(),
                                               userFolder.Get(), "tps", "tps", kMaxPresetNameLength, DefaultRecord()),
                         "Preset menu");
  }
  graphics->AddControl(new IMyHelpMenuTTScaleOS(this, IBounds(736, 37, 872, 77), kManualAddress, kChangeLogAddress,
                                                kToggleTooltips, -1, kGuiScale, -1, -1),
                       "Info");
  selector(125, 50, kOsMode, kImgOsMode, "Oversampling");
  selector(270, 50, kFilterMode, kImgFilterMode, "Filter Mode: IIR Zero Delay/IIR natural phase/FIR zero phase");
  selector(510, 44, kAnalyzerMode, kImgChannel, "Analyzer mode");
  selector(410, 50, kPhase, kImgPhase, "Phase Polarity");
  stepped(IBounds(802, 397, 862, 419), kOutputGain, styles.value, 100, "Output Volume");

  // The display is reached in two ways later: by this pointer for its settings and by the index
  // from AddControl. It reports its events under kCodeScope, which ApplyEditorCommand handles
  // before it checks for a mouse press.
  scope = new IScope(this, kScopeBounds, kCodeScope, 10, 30000, sampleRate);
  scopeControl = graphics->AddControl(scope);
  scope->UseBandEqForm();
  scope->SetBandData(kBands, bands.active, bands.type, bands.gain, bands.frequency, bands.q, bands.channelMode,
                     bands.slope, bands.solo);
  scope->typeParam = kFilterType;
  scope->channelParam = kFilterSource;
  scope->slopeParam = kFilterSlope;
  // Both callbacks receive this object as their context, so the display must not paint after the
  // plug-in object is gone.
  scope->SetPrePaintCallback(&EqScopePrePaint<Pellinor>, this);
  scope->SetResponseCallback(&EqScopeResponse<Pellinor>, this);
  bandEditor.AttachDisplay(scope);
  // This returns without effect while scope is null, so it has to come after the display is made.
  ApplyScopeSettings();

  // The twelve band columns.
  for (int b = 0; b < kBands; ++b) {
    // Columns are 64 units apart. The twelfth (b = 11) has x0 = 704, so its value fields run from
    // 767 to 827, inside the 872 units of the editor.
    const int x0 = 64 * b;
    char label[8];
    // Labels count from 1, while band indices and BandParam count from 0.
    std::snprintf(label, sizeof label, "%d", b + 1);
    // The indices are kept so that RefreshDisplayControls can hide the column. A control added
    // here also needs a field in the set and a place in that list, or it would stay visible in the
    // large view.
    BandControlSet& set = bandControls[b];
    set.frame = graphics->AddControl(new IBitmapControlExt(this, 61 + x0, 452, image(kImgBandFrame)));
    set.active = graphics->AddControl(
        new ISwitchControl_ExtActive(this, 64 + x0, 458, BandParam(b, kFilterActive), image(kImgBandOnOff),
                                     styles.switchOn, styles.switchOff, label),
        "Filter off/static");
    set.solo = switchControl(103 + x0, 460, BandParam(b, kFilterSolo), kImgBandSolo, "Filter solo");
    set.type = selector(62 + x0, 476, BandParam(b, kFilterType), kImgBandType, "Filter type");
    set.channelMode = selector(62 + x0, 500, BandParam(b, kFilterSource), kImgChannel,
                               "Filter channel stereo/left/right/mid/side");
    set.slope = selector(62 + x0, 524, BandParam(b, kFilterSlope), kImgBandSlope, "Filter slope (6-96dB)");
    // Rows are placed by their bounds, not by the order of creation: frequency at 553, gain at 577
    // and Q at 601, each 22 units high.
    set.gain = stepped(IBounds(63 + x0, 577, 123 + x0, 599), BandParam(b, kFilterGain), styles.value, 100,
                       "Filter gain (-/+48dB)");
    set.frequency = graphics->AddControl(new IParameterButtonExtHz(this, IBounds(63 + x0, 553, 123 + x0, 575),
                                                                   BandParam(b, kFilterFreq), styles.value, 0, 8.0),
                                         "Filter frequency (10-48kHz)");
    set.q = graphics->AddControl(new IParameterButtonExt(this, IBounds(63 + x0, 601, 123 + x0, 623),
                                                         BandParam(b, kFilterQ), styles.value, 0, 8.0),
                                 "Filter Q (0.01-100.00)");
  }

  // The view controls.
  const IArgbColour knobStrip(128, 0x13, 0x16, 0x1a);
  auto knob = [&](int x, int y, int param, int id, const char* tooltip) {
    // The strip is loaded once and used twice, to derive the knob's bounds from its frame size and
    // to draw it.
    const ISkinImage strip = image(id);
    return graphics->AddControl(new IKnobMultiControlText_New(this, FrameBoundsAt(x, y, strip), param, strip,
                                                              styles.knob, knobStrip, true, 0, 8.0),
                                tooltip);
  };
  knob(16, 131, kFScale, kImgScaleKnob, "Spectrum/EQ frequency range scale (0-100%)");
  knob(16, 179, kFOffset, kImgOffsetKnob, "Spectrum/EQ frequency range offset (0-100%)");
  knob(16, 251, kGScale, kImgScaleKnob, "Spectrum/EQ magnitude range scale (0-100%)");
  knob(16, 299, kDbOffset, kImgOffsetKnob, "Spectrum/EQ magnitude range offset (-/+60dB)");
  stepped(IBounds(16, 347, 76, 369), kSpectrumSlope, styles.viewValue, -1, "Spectrum-display slope (-/+9dB)");
  // While the link is on, RefreshDisplayControls greys the kEqScale knob, and the EQ zoom buttons
  // step the gain scale as well.
  switchControl(56, 381, kLinkEq, kImgLinkEq, "Links EQ and spectrum magnitude range");
  knob(16, 419, kEqScale, kImgScaleKnob, "EQ magnitude range scale (0-100%)");
  knob(802, 92, kRefAgv, kImgOffsetKnob, "Reference magnitude range offset");
  switchControl(582, 39, kHold, kImgFreeze, "Spectrum analyzer freeze");
  switchControl(678, 39, kAb, kImgBypass, "Bypass filter");
  graphics->AddControl(new IParameterButtonExt(this, IBounds(16, 67, 76, 89), kAnalyzerSpeed, styles.viewValue, 0, 8.0),
                       "Spectrum analyzer update speed (0-9999,AVG)");
  analyserResetControl = click(630, 39, kCodeResetAnalysers, kImgAnalyserReset, "Spectrum analyzer reset");
  static const char* const kCurveTooltips[5] = {"Stereo spectrum response curve", "Left spectrum response curve",
                                                "Right spectrum response curve", "Mid spectrum response curve",
                                                "Side spectrum response curve"};
  // Parameters and image ids are both addressed as first + k, so each run must stay consecutive in
  // the order stereo, left, right, mid, side. ApplyParameterChange relies on the same parameter
  // run.
  for (int k = 0; k < 5; ++k)
    curveToggleControls[k] =
        switchControl(kCurveToggleX[k], kCurveToggleY, kShowCurveAll + k, kImgShowCurveAll + k, kCurveTooltips[k]);

  // The pointer is kept because ApplyEditorCommand asks the menu for the file name chosen in its
  // dialogs.
  analyserMenu = new IAnalyzerMenu(this, 772, 87, image(kImgAnalyserOptions));
  graphics->AddControl(analyserMenu, "Analyzer options menu");
  {
    IAnalyzerMenu& menu = *analyserMenu;
    const HeapString dataFolder = ProductDataFolder();
    constexpr int kToggle = IAnalyzerMenu::kToggle, kCommand = IAnalyzerMenu::kCommand;
    menu.AddMenuItem("Show Pre Filter Spectrum", kPreFilterSpectrum, kToggle);
    menu.AddMenuItem("Show Post Filter Spectrum", kPostFilterSpectrum, kToggle);
    menu.AddMenuItem("Show Post Predictive Spectrum", kPredictivePostSpectrum, kToggle);
    menu.AddMenuItem("Show Delta Post/Reference Spectrum", kDeltaSpectrum, kToggle);
    menu.AddMenuItem("Spectrum Type", kSmoothSpectrumCurve, IAnalyzerMenu::kThirdSubmenu);
    menu.AddMenuItem("Show Max Spectrum", kShowMax, kToggle);
    menu.AddMenuItem("Show HiRes Spectrum", kHiResAnalyzer, kToggle);
    menu.AddMenuItem("Spectrogram", kSpectrogramMode, IAnalyzerMenu::kSecondSubmenu);
    // An entry without a name and with -1 for its parameter stands between two groups of items.
    menu.AddMenuItem(nullptr, -1, kToggle);
    menu.AddMenuItem("Frequency Tracker", kFrequencyTracking, IAnalyzerMenu::kFourthSubmenu);
    menu.AddMenuItem(nullptr, -1, kToggle);
    // The command handler decides by the extension: a .ref file is read at once, while .wav and
    // .aiff are armed for a capture that the editor's timer runs later.
    menu.AddMenuItem("Load Reference File (ref/wav/aiff)", kCodeLoadReference, kCommand, AnalyzerMenuItem::kOpenDialog);
    menu.SetLoadReferenceFolder(dataFolder.Get());
    menu.AddMenuItem("Save Reference File (ref)", kCodeSaveReference, kCommand, AnalyzerMenuItem::kSaveDialog);
    menu.SetSaveReferenceFolder(dataFolder.Get());
    menu.AddMenuItem("Show Reference", kShowReference, kToggle);
    menu.AddMenuItem(nullptr, -1, kToggle);
    menu.AddMenuItem("Show Grid", kAnalyzerShowGrid, kToggle);
    menu.AddMenuItem("Show Add EQ Curves", kShowAddEqCurves, kToggle);
    menu.AddMenuItem("Show Musical Note", kShowMusicalNote, kToggle);
    menu.AddMenuItem("Show only selected curve", kShowOnlySelectedCurve, kToggle);
    menu.AddMenuItem("EQ Cheat Sheet", kEqCheatSheet, IAnalyzerMenu::kFirstSubmenu);
    menu.AddMenuItem(nullptr, -1, kToggle);
    // This resets more than the reset button in the display: the gain view and the spectrum slope
    // return to their defaults too.
    menu.AddMenuItem("Reset Analyzer View", kCodeResetView, kCommand, AnalyzerMenuItem::kNoDialog);
  }
  static const char* const kButtonTooltips[5] = {"EQ Zoom Out", "EQ Zoom In", "Freq. Zoom Out", "Freq. Zoom In",
                                                 "View reset"};
  // EQ and frequency zoom share the same two images; the command code and the tooltip tell them
  // apart.
  static const int kButtonImages[5] = {kImgZoomOut, kImgZoomIn, kImgZoomOut, kImgZoomIn, kImgZoomReset};
  // Made in this order: EQ out, frequency out, EQ in, frequency in, reset.
  for (int k : {0, 2, 1, 3, 4})
    displayButtonControls[k] = click(kDisplayButtons[k].x, kDisplayButtons[k].y, kCodeEqZoomOut + k, kButtonImages[k],
                                     kButtonTooltips[k]);
  switchControl(94, 87, kLargeScope, kImgLargeScope, "Toggle compact/large spectrum view");

  // The meters, first then second: bar, maximum marker, maximum text, over lamp.
  AddMainMeterControls(*graphics, this, kCodeFirstMeter, image(kImgMeterLit), image(kImgMeterUnlitA),
                       image(kImgMeterUnlitB), image(kImgPeakLed), styles.meter, "Over LED, click to reset",
                       meterControls);
  // This selector is not among meterControls, so RefreshDisplayControls greys it through its
  // parameter.
  selector(811, 143, kMainMeterMode, kImgMeterMode, "Meter modes: Peak/RMS/EBU/VU");
  selector(805, 121, kMainMeterChannelMode, kImgMeterChannelMode,
           "Meter Channels: IN/OUT, IN L/R, OUT L/R, IN M/S, OUT M/S");
  selector(799, 433, kFennickLiteMode, kImgFennick, "Fennick Lite perceptual loudness matching: off/fast/slow");

  // The bands' controls must exist by now, since this greys those that the current band settings
  // leave unused.
  GreyUnusedEqBandControls(*this);
  // The controls take their drawn size now, not only after the first resize.
  LayOutEditor(*graphics);
}

// New controls are placed for the normal view with both backgrounds present, so the refresh has to
// follow the build to apply the view and greying held in the mirrors. With a mode other than 0 or
// 1 only the refresh takes effect.
void Pellinor::RebuildGui(int mode) {
  BuildEditorLayout(editor, mode);
  RefreshDisplayControls();
}

// Everything is set from the mirrors and nothing is toggled, so repeated calls give the same
// result. A negative backgroundControl means the controls have not been built, and their indices
// must not be used.
void Pellinor::RefreshDisplayControls() {
  if (!editor || backgroundControl < 0) return;
  IGraphics* graphics = editor;
  auto control = [graphics](int index) { return graphics->GetControl(index); };

  // Any other value leaves the view as it is; the greying below still runs.
  if (mirror.largeScope == 0 || mirror.largeScope == 1) {
    const bool large = mirror.largeScope == 1;
    control(backgroundControl)->SetHidden(large);
    control(largeBackgroundControl)->SetHidden(!large);
    // The large display reaches down to 604 and would overlap the band columns, which start at
    // 452, so all nine controls of each band are hidden.
    for (const BandControlSet& set : bandControls)
      for (int index : {set.frame, set.active, set.solo, set.type, set.channelMode, set.slope, set.gain, set.frequency,
                        set.q})
        control(index)->SetHidden(large);
    // Sizes at scale 1: the image's frame over the resolution factor.
    auto frameSize = [](int id, int* width, int* height) {
      // The id must be present in kEditorImages. For a zoom button of 32 x 64 pixels with two
      // frames the result is 16 x 16: 32 / 2 wide and 64 / 2 / 2 high.
      const SkinImageEntry* entry = FindSkinImage(kEditorImages, id);
      *width = static_cast<int>(entry->width / kImageScale);
      *height = static_cast<int>(entry->height / entry->frames / kImageScale);
    };
    int w = 0, h = 0;
    // One size serves all five toggles, so their images must share the frame size of
    // kImgShowCurveAll.
    frameSize(kImgShowCurveAll, &w, &h);
    for (int k = 0; k < 5; ++k)
      MoveControl(control(curveToggleControls[k]), kCurveToggleX[k], large ? kLargeCurveToggleY : kCurveToggleY, w, h);
    // The three zoom images have equal entries in the table, so the size of one fits all five
    // buttons. The reset button, for example, moves from y = 393 to 570.
    frameSize(kImgZoomOut, &w, &h);
    for (int k = 0; k < 5; ++k)
      MoveControl(control(displayButtonControls[k]), kDisplayButtons[k].x,
                  large ? kDisplayButtons[k].largeY : kDisplayButtons[k].y, w, h);
    // Both views keep the width of 697 units; the height grows from 344 to 520.
    const IBounds& place = large ? kLargeScopeBounds : kScopeBounds;
    MoveControl(scope, place.left, place.top, place.Width(), place.Height());
  }

  graphics->SetParameterControlsGreyed(kEqScale, mirror.linkEq != 0);

  // Mode 5 lies after the five channel pairs that the selector's tooltip lists, counted from 0,
  // and shows no meters. The channel selector itself is left ungreyed, so the user can leave this
  // mode.
  const bool metersOff = mirror.mainMeterChannelMode == 5;
  for (int index : meterControls) control(index)->SetGreyed(metersOff);
  graphics->SetParameterControlsGreyed(kMainMeterMode, metersOff);
}

// ApplyEditorCommand calls this for the two EQ zoom buttons and steps the gain scale itself when
// the link is on.
void Pellinor::StepEqScale(bool zoomIn) { bandEditor.StepEqScale(zoomIn); }
