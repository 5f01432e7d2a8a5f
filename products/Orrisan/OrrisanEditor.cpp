// The editor: one fixed layout of 872 x 632 pixels, skinned with images at their drawn size, and
// the rules that show, hide, move and grey its controls.
#include <cstdio>

#include "dsp/eq/display/EqEditorParts.h"
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/controls/IParameterButtonExtHz.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ISwitchControl_New1.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/menus/IMyPopupMenuFilterTypes.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Nyssar/controls/IKnobMultiControlText_New1.h"
#include "products/Orrisan/Orrisan.h"
#include "products/Orrisan/OrrisanEditorLayout.h"
#include "products/Pellinor/dsp/EqProductParts.h"

using namespace orrisan;

namespace {

constexpr int kMaxPresetNameLength = 31;
constexpr const char* kManualAddress = "https://www.quenfield.com/orrisan/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/orrisan/changes";
constexpr const char* kBuildDate = "Nov 12 2019";

// MakeStyles fills these by position. All six have the same type, so reordering the members
// without reordering its return list would swap styles and still compile.
struct Styles {
  IFontStyle preset, value, knob, switchOn, switchOff, meter;
};

// The size, colour and horizontal alignment go in through the constructor; the vertical alignment
// is set on the finished style afterwards.
IFontStyle Style(int size, const IArgbColour& colour, int align, int vertical) {
  constexpr int kClearType = 3;
  IFontStyle style(size, &colour, "Verdana", 0, align, 0, kClearType);
  style.vertical = vertical;
  return style;
}

Styles MakeStyles() {
  // kCentre and kRight are horizontal codes, kCentred and kTop vertical ones. The two similar
  // names differ in value (1 and 3) and belong to different arguments of Style.
  constexpr int kCentre = 1, kRight = 2, kCentred = 3, kTop = 1;
  const IArgbColour grey(255, 159, 160, 161), white(255, 255, 255, 255), knob(255, 0xc5, 0xc6, 0xc7),
      black(255, 0, 0, 0), dim(255, 127, 127, 127);
  return {Style(14, grey, kCentre, kCentred), Style(13, white, kCentre, kCentred), Style(13, knob, kCentre, kTop),
          Style(14, black, kCentre, kCentred), Style(14, dim, kCentre, kCentred), Style(13, white, kRight, kCentred)};
}

// A control placed anew with its top left corner at (x, y), its size kept.
void MoveControl(IControl* control, int x, int y) {
  // This refers to the control's own bounds, but the width and height are read into the new
  // rectangle before SetBounds runs, so the change cannot disturb them.
  const IBounds& b = control->drawBounds;
  control->SetBounds(IBounds(x, y, x + b.Width(), y + b.Height()));
  control->needsRedraw = true;
}

}  // namespace

// Builds all the controls once and keeps the indices of those that RefreshDisplayControls later
// hides, moves or greys. The two methods must stay in step: a control whose state depends on the
// view needs its index stored here and handled there.
void Orrisan::BuildEditorLayout(IGraphics* graphics) {
  // A non-negative backgroundControl marks a layout that is already built, so a second call adds
  // nothing. RefreshDisplayControls makes the opposite test and does nothing until this index is
  // stored.
  if (!graphics || backgroundControl >= 0) return;
  graphics->hoverHandling = true;
  graphics->AddBackgroundPanel(IArgbColour(255, 0, 0, 0));
  // Takes the setting as it stands now, so an editor built after the user changed it starts with
  // that choice.
  graphics->tooltips = mirror.toggleTooltips != 0;

  // The helpers below capture this and other locals by reference, so they serve during this call
  // only and must not be stored. Those that add a control pass on the index that AddControl
  // returns, which GetControl takes later.
  const Styles styles = MakeStyles();
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kEditorImages, id); };
  auto selector = [&](int x, int y, int param, int id, const char* tooltip) {
    return graphics->AddControl(new IMyPopupMenu(this, x, y, param, image(id), true), tooltip);
  };
  auto switchControl = [&](int x, int y, int param, int id, const char* tooltip) {
    return graphics->AddControl(new ISwitchControl(this, x, y, param, image(id)), tooltip);
  };
  // The value buttons open value entry on a double click.
  auto valueButton = [&](IParameterButtonExt* button, const char* tooltip) {
    button->doubleClickEntersValue = true;
    return graphics->AddControl(button, tooltip);
  };
  const IArgbColour knobTextBox(128, 0x13, 0x16, 0x1a);
  auto knob = [&](int x, int y, int param, int id, const char* tooltip) {
    auto* k = new IKnobMultiControlText_New1(this, x, y, param, image(id), styles.knob, knobTextBox, 0);
    k->doubleClickEntersValue = true;
    return graphics->AddControl(k, tooltip);
  };

  // Both backgrounds start at the same corner. RefreshDisplayControls hides one and shows the
  // other according to largeScope.
  backgroundControl = graphics->AddControl(new IBitmapControl(this, 0, 0, image(kImgBackground)));
  largeBackgroundControl = graphics->AddControl(new IBitmapControl(this, 0, 0, image(kImgLargeBackground)));
  {
    const HeapString userFolder = ProductDataFolder();
    // The outer rectangle, 331 to 594 across, encloses the button at 331, the name field from 356
    // to 540 and the arrows at 543 and 571. To move the bar, shift all of these coordinates by the
    // same amount.
    graphics->AddControl(new IExtPresetMenuNew(this, IResizeLayout::FromBounds(IBounds(331, 7, 594, 30)), 331, 7,
                                               image(kImgPresetButton), IBounds(356, 7, 540, 29), styles.preset, 543, 7,
                                               image(kImgPreviousPreset), 571, 7, image(kImgNextPreset),
                                               kCodeRebuildPresetList, kCodeSaveDefaultPreset, FactoryPresetCount(),
                                               userFolder.Get(), "tps", "tps", kMaxPresetNameLength, DefaultRecord()),
                         "Preset menu");
  }
  {
    auto* help = new IMyHelpMenuExt(this, IBounds(758, 40, 862, 72), kManualAddress, kChangeLogAddress, kToggleTooltips);
    help->buildDate.Set(kBuildDate);
    help->aboutForm.hostLine = false;
    help->aboutForm.sampleRateLine = false;
    graphics->AddControl(help, "Info");
  }
  selector(125, 50, kOsMode, kImgOsMode, "Oversampling");
  selector(270, 50, kFilterMode, kImgFilterMode, "Filter Mode: IIR Zero Delay/IIR natural phase/FIR zero phase");
  // The same image serves the channel menu in each band column, so changing kImgChannel alters
  // both kinds of selector.
  selector(494, 44, kAnalyzerMode, kImgChannel, "Analyzer mode");
  selector(394, 50, kPhase, kImgPhase, "Phase Polarity");
  valueButton(new IParameterButtonExt(this, IBounds(802, 397, 862, 419), kOutputGain, styles.value), "Output Volume");

  // The display is kept twice: as a pointer for the direct calls here, in LinkScopeToAnalysers and
  // in the view switch, and as a control index like the other controls.
  scope = new IScope(this, kScopeBounds, kCodeScope, 10, 30000, sampleRate);
  scopeControl = graphics->AddControl(scope);
  scope->UseBandEqForm();
  scope->SetBandData(kBands, bands.active, bands.type, bands.gain, bands.frequency, bands.q, bands.channelMode,
                     bands.slope, bands.solo);
  // These are the indices of band 1. The same field of a later band lies kFilterParams further on
  // per band, so the type of band 3 is 4 + 2 * 8 = 20.
  scope->typeParam = kFilterType;
  scope->channelParam = kFilterSource;
  scope->slopeParam = kFilterSlope;
  scope->measuredBWhileDragging = 1;
  scope->predictionFollowsCurveActive = 1;
  // Both callbacks are instantiated for Orrisan and receive this object as their context, so the
  // template argument and the pointer must keep naming the same class.
  scope->SetPrePaintCallback(&EqScopePrePaint<Orrisan>, this);
  scope->SetResponseCallback(&EqScopeResponse<Orrisan>, this);
  // The band editor gets the display only after its band data, parameter indices and callbacks are
  // in place.
  bandEditor.AttachDisplay(scope);

  // Bands count from 0 here and from 1 on screen. For b = 2 the column is shifted by 128 pixels,
  // the label reads "3" and the on/off switch is bound to parameter 3 + 2 * 8 = 19. The last
  // column, b = 11, is shifted by 704, so its value fields end at 827, inside the 872 pixel width.
  for (int b = 0; b < kBands; ++b) {
    const int x0 = kBandColumnStep * b;
    char label[8];
    std::snprintf(label, sizeof label, "%d", b + 1);
    // Nine indices per band are stored, and RefreshDisplayControls lists the same nine. A new
    // control in the column needs a member here and a place in that list, or it would stay visible
    // over the large display.
    BandControlSet& set = bandControls[b];
    // The frame is added before the controls that lie on it.
    set.frame = graphics->AddControl(new IBitmapControl(this, 61 + x0, 452, image(kImgBandFrame)));
    set.active = graphics->AddControl(new ISwitchControl_New1(this, 64 + x0, 458, BandParam(b, kFilterActive),
                                                              image(kImgBandOnOff), styles.switchOn, styles.switchOff,
                                                              label),
                                      "Filter off/static");
    set.solo = switchControl(103 + x0, 460, BandParam(b, kFilterSolo), kImgBandSolo, "Filter solo");
    set.type = graphics->AddControl(
        new IMyPopupMenuFilterTypes(this, 62 + x0, 476, BandParam(b, kFilterType), image(kImgBandType), true),
        "Filter type");
    set.channelMode = selector(62 + x0, 500, BandParam(b, kFilterSource), kImgChannel,
                               "Filter channel stereo/left/right/mid/side");
    set.slope = selector(62 + x0, 524, BandParam(b, kFilterSlope), kImgBandSlope, "Filter slope (6-96dB)");
    set.gain = valueButton(
        new IParameterButtonExt(this, IBounds(63 + x0, 577, 123 + x0, 599), BandParam(b, kFilterGain), styles.value),
        "Filter gain (-/+48dB)");
    set.frequency = valueButton(
        new IParameterButtonExtHz(this, IBounds(63 + x0, 553, 123 + x0, 575), BandParam(b, kFilterFreq), styles.value),
        "Filter frequency (10-48kHz)");
    set.q = valueButton(
        new IParameterButtonExt(this, IBounds(63 + x0, 601, 123 + x0, 623), BandParam(b, kFilterQ), styles.value),
        "Filter Q (0.01-100.00)");
  }

  knob(16, 131, kFScale, kImgScaleKnob, "Spectrum/EQ frequency range scale (0-100%)");
  knob(16, 179, kFOffset, kImgOffsetKnob, "Spectrum/EQ frequency range offset (0-100%)");
  knob(16, 251, kGScale, kImgScaleKnob, "Spectrum/EQ magnitude range scale (0-100%)");
  knob(16, 299, kDbOffset, kImgOffsetKnob, "Spectrum/EQ magnitude range offset (-/+60dB)");
  valueButton(new IParameterButtonExt(this, IBounds(16, 347, 76, 369), kSpectrumSlope, styles.value),
              "Spectrum-display slope (-/+9dB)");
  switchControl(56, 381, kLinkEq, kImgLinkEq, "Links EQ and spectrum magnitude range");
  knob(16, 419, kEqScale, kImgScaleKnob, "EQ magnitude range scale (0-100%)");
  knob(802, 92, kRefAgv, kImgOffsetKnob, "Reference magnitude range offset");
  switchControl(566, 39, kHold, kImgFreeze, "Spectrum analyzer freeze");
  switchControl(662, 39, kAb, kImgBypass, "Bypass filter");
  valueButton(new IParameterButtonExt(this, IBounds(16, 67, 76, 89), kAnalyzerSpeed, styles.value),
              "Spectrum analyzer update speed (0-9999,AVG)");
  analyserResetControl = switchControl(614, 39, kReset, kImgAnalyserReset, "Spectrum analyzer reset");
  static const char* const kCurveTooltips[5] = {"Stereo spectrum response curve", "Left spectrum response curve",
                                                "Right spectrum response curve", "Mid spectrum response curve",
                                                "Side spectrum response curve"};
  // Counts on the parameters and the image ids both running in the order all, left, right, mid,
  // side. For k = 3 it binds parameter 120 + 3 = 123, the mid curve, and places the button at x =
  // 757.
  for (int k = 0; k < 5; ++k)
    curveToggleControls[k] =
        switchControl(kCurveToggleX[k], kCurveToggleY, kShowCurveAll + k, kImgShowCurveAll + k, kCurveTooltips[k]);

  // The pointer is kept because ApplyReferenceCommand asks this menu for the chosen file's path.
  analyserMenu = new IAnalyzerMenu(this, 772, 87, image(kImgAnalyserOptions));
  graphics->AddControl(analyserMenu, "Analyzer options menu");
  {
    IAnalyzerMenu& menu = *analyserMenu;
    // Held in a local because its text is needed by two separate statements below; a temporary
    // would be gone after the first.
    const HeapString userFolder = ProductDataFolder();
    constexpr int kToggle = IAnalyzerMenu::kToggle, kCommand = IAnalyzerMenu::kCommand;
    // The number after the text is a parameter index for toggles and submenus, but a control code
    // for commands. Entries with a null text and -1 are bound to nothing and stand between the
    // groups.
    menu.AddMenuItem("Pre Filter Spectrum", kPreFilterSpectrum, kToggle);
    menu.AddMenuItem("Post Filter Spectrum", kPostFilterSpectrum, kToggle);
    menu.AddMenuItem("Post Predictive Spectrum", kPredictivePostSpectrum, kToggle);
    // A submenu's number is not its place in the menu: the first one added is kThirdSubmenu and
    // the last is kFirstSubmenu.
    menu.AddMenuItem("Spectrum Type", kSmoothSpectrumCurve, IAnalyzerMenu::kThirdSubmenu);
    menu.AddMenuItem("Max Spectrum", kShowMax, kToggle);
    menu.AddMenuItem("HiRes Spectrum", kHiResAnalyzer, kToggle);
    menu.AddMenuItem("Spectrogram", kSpectrogramMode, IAnalyzerMenu::kSecondSubmenu);
    menu.AddMenuItem(nullptr, -1, kToggle);
    menu.AddMenuItem("Frequency Tracker", kFrequencyTracking, IAnalyzerMenu::kFourthSubmenu);
    menu.AddMenuItem(nullptr, -1, kToggle);
    // The code, 145, is not below kCodeScope, so ApplyParameterChange passes it to
    // ApplyEditorCommand. That acts only while the user's gesture is held, and then has
    // ApplyReferenceCommand fetch the path from this menu.
    menu.AddMenuItem("Load Reference", kCodeLoadReference, kCommand, AnalyzerMenuItem::kOpenDialog);
    menu.SetLoadReferenceFolder(userFolder.Get());
    // Orrisan reads reference curves only, no audio files.
    menu.loadExtensions.Set("ref");
    menu.AddMenuItem("Save Reference", kCodeSaveReference, kCommand, AnalyzerMenuItem::kSaveDialog);
    menu.SetSaveReferenceFolder(userFolder.Get());
    menu.AddMenuItem("Show Reference", kShowReference, kToggle);
    menu.AddMenuItem(nullptr, -1, kToggle);
    menu.AddMenuItem("Show Grid", kAnalyzerShowGrid, kToggle);
    menu.AddMenuItem("Show Add EQ Curves", kShowAddEqCurves, kToggle);
    menu.AddMenuItem("Show Musical Note", kShowMusicalNote, kToggle);
    menu.AddMenuItem("Show only selected curve", kShowOnlySelectedCurve, kToggle);
    menu.AddMenuItem("EQ Cheat Sheet", kEqCheatSheet, IAnalyzerMenu::kFirstSubmenu);
    menu.AddMenuItem(nullptr, -1, kToggle);
    // Not the same as the kReset button, which restarts the analysers: this command puts six view
    // parameters back to their defaults as edits.
    menu.AddMenuItem("Reset Analyzer", kCodeResetAnalyzer, kCommand, AnalyzerMenuItem::kNoDialog);
  }
  // This switch and the options menu at (772, 87) lie in the top corners that both display sizes
  // share, so changing the view need not move them.
  switchControl(94, 87, kLargeScope, kImgLargeScope, "Toggle compact/large spectrum view");

  // The meters, first then second: bar, hold line, maximum text, peak LED.
  AddMainMeterControls(*graphics, this, kCodeFirstMeter, image(kImgMeterLit), image(kImgMeterUnlitA),
                       image(kImgMeterUnlitB), image(kImgPeakLed), styles.meter, nullptr, meterControls);
  selector(811, 143, kMainMeterMode, kImgMeterMode, "Meter modes: Peak/RMS/EBU/VU");
  selector(805, 121, kMainMeterChannelMode, kImgMeterChannelMode,
           "Meter Channels: IN/OUT, IN L/R, OUT L/R, IN M/S, OUT M/S");
  selector(799, 433, kFennickLiteMode, kImgFennick, "Fennick Lite perceptual loudness matching: off/fast/slow");

  // Left until last, when the band controls exist and bandControls holds their indices.
  GreyUnusedEqBandControls(*this);
}

// Derives each state from the mirrors and sets it outright instead of toggling it, so repeated
// calls with the same settings give the same editor.
void Orrisan::RefreshDisplayControls() {
  if (!editor || backgroundControl < 0) return;
  IGraphics* graphics = editor;
  auto control = [graphics](int index) { return graphics->GetControl(index); };

  // Any other value leaves the layout as it was.
  if (mirror.largeScope == 0 || mirror.largeScope == 1) {
    const bool large = mirror.largeScope == 1;
    control(backgroundControl)->SetHidden(large);
    control(largeBackgroundControl)->SetHidden(!large);
    // The large display reaches down to y = 604, across the band columns that begin at 452, so all
    // nine controls of each band give way to it.
    for (const BandControlSet& set : bandControls)
      for (int index : {set.frame, set.active, set.solo, set.type, set.channelMode, set.slope, set.gain, set.frequency,
                        set.q})
        control(index)->SetHidden(large);
    // The row keeps just below the display: 435 under a bottom edge of 428, or 612 under 604. The
    // x positions are the same in both views.
    for (int k = 0; k < 5; ++k)
      MoveControl(control(curveToggleControls[k]), kCurveToggleX[k], large ? kLargeCurveToggleY : kCurveToggleY);
    // The display lays out its read-outs and band handles for its new bounds.
    scope->SetBounds(large ? kLargeScopeBounds : kScopeBounds);
    scope->needsRedraw = true;
  }

  // Greying by parameter index spares keeping these knobs' control indices. The reference offset
  // has a use only while the reference is shown, and the EQ's own scale only while it is not
  // linked to the spectrum's.
  graphics->SetParameterControlsGreyed(kRefAgv, mirror.showReference == 0);
  graphics->SetParameterControlsGreyed(kEqScale, mirror.linkEq != 0);
  // The peak LEDs stay: they still reset both meters' maxima.
  const bool metersOff = mirror.mainMeterChannelMode == 5;
  // Each meter has four slots: bar, hold line, maximum text and LED. Stopping at k = 2 greys slots
  // 0 to 2 and 4 to 6 and passes over the LEDs in 3 and 7.
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < 3; ++k) control(meterControls[4 * side + k])->SetGreyed(metersOff);
  // The detector selector greys with the meters, but the channel selector is left alone, since it
  // is the control that switches them on again.
  graphics->SetParameterControlsGreyed(kMainMeterMode, metersOff);
}
