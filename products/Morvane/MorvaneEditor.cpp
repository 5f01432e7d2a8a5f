// The editor: one fixed layout of 872 x 450 pixels times the GUI scale, skinned with images stored
// at twice that resolution, and the rules that show, hide and grey its controls.
#include "framework/graphics/controls/IBackgroundControl.h"
#include "framework/graphics/controls/IBitmapControlClick1.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "framework/graphics/controls/IKnobMultiControlTextStepped.h"
#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/controls/IParameterButtonExtFactor.h"
#include "framework/graphics/controls/IParameterButtonExtHz.h"
#include "framework/graphics/controls/IParameterButtonExtStepped.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ITextControlClick.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuMorvane.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/menus/IMyPopupMenuFilterNr.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Morvane/Morvane.h"
#include "products/Morvane/MorvaneEditorLayout.h"

using namespace morvane;

namespace {

// Builds the control tree for one IGraphics and later adjusts it. BuildEditorLayout adds the
// controls, keeping the index AddControl returns wherever a control must be found again, and
// connects the scope to the band arrays, the band editor and the static paint callbacks.
// RefreshDisplayControls and RefreshAbControls then hide or grey controls through those indices,
// following the values in mirror. They rely on a finished build and return early while their
// indices are still negative.
constexpr int kMaxPresetNameLength = 31;
// Both the first scaling and the later rescale take this value, so the two have to agree.
constexpr double kImageScale = 2.0;
constexpr const char* kManualAddress = "https://www.quenfield.com/morvane/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/morvane/changes";

// MakeStyles fills these members by position: a new or moved one needs the same change there.
struct Styles {
  IFontStyle preset, value, column, knob, small, meter;
};

// Typeface and vertical setting are the same for all styles, so callers choose size, colour,
// weight and alignment.
IFontStyle Style(int size, const IArgbColour& colour, int weight, int align) {
  IFontStyle style(size, &colour, "Verdana", weight, align);
  style.vertical = 3;
  return style;
}

Styles MakeStyles() {
  const IArgbColour grey(255, 159, 160, 161), white(255, 255, 255, 255), gold(255, 195, 185, 114),
      dim(255, 127, 127, 127);
  // In the order preset, value, column, knob, small, meter. The members share one type, so a
  // swapped pair would still compile and show up as wrong text on the screen.
  return {Style(14, grey, 1, 1), Style(13, white, 1, 1), Style(13, gold, 1, 1),
          Style(15, gold, 1, 1), Style(11, dim, 1, 1),   Style(13, white, 0, 2)};
}

}  // namespace

// Mode 0 adds all controls and is meant for a graphics object that has none yet, since a second
// run would add them again. Mode 1 rescales what is there and adds nothing; other modes, and a
// null pointer, do nothing.
void Morvane::BuildEditorLayout(IGraphics* graphics, int mode) {
  if (!graphics) return;
  if (mode == 1) {
    RescaleEditor(*graphics, kImageScale);
    return;
  }
  if (mode != 0) return;

  graphics->AddBackgroundPanel(IArgbColour(255, 0, 0, 0));
  // The graph's handles, read-outs and the tooltips all follow the pointer.
  graphics->hoverHandling = true;
  graphics->tooltips = mirror.toggleTooltips != 0;
  // None of these parameters has a visible control bound directly to it here. The help menu, the
  // analyser menu and the graph's scales change them, so each gets a hidden control in this
  // editor.
  for (int index : {kGuiScale, kEqCheatSheet, kToggleTooltips, kEqScale, kGScale, kVrdLinkQualityToRate,
                    kVrdQualityOffline, kOsModeOffline, kShowSpectrumSlope})
    graphics->AddControl(new IHiddenParameterControl(this, index));
  ScaleEditor(*graphics, kImageScale);

  const Styles styles = MakeStyles();
  // An image used in several places, such as the meter bar, is simply asked for again by its id
  // through the cached loader.
  auto image = [graphics](int id) {
    return LoadCachedSkinImage(*graphics, {kEditorImages, size_t(kEditorImageCount)}, id);
  };

  // This index also tells whether the layout exists: RefreshDisplayControls does nothing while it
  // is negative.
  backgroundControl = graphics->AddControl(new IBackgroundControl(this, 0, 0, image(kImgBackground)));
  {
    const ISkinImage menuButton = image(kImgPresetButton);
    const ISkinImage previous = image(kImgPreviousPreset);
    const ISkinImage next = image(kImgNextPreset);
    const HeapString userFolder = ProductDataFolder();
    // The two arrow images sit at x 544 and 572, outside the menu's own text area, which ends at
    // 538, but inside the control's bounds, which end at 595.
    presetMenuControl = graphics->AddControl(
        new IExtPresetMenuNew(this, IResizeLayout::FromBounds(IBounds(331, 7, 595, 30)), 331, 7, menuButton,
                              IBounds(356, 7, 538, 29), styles.preset, 544, 7, previous, 572, 7, next,
                              kCodeRebuildPresetList, kCodeSaveDefaultPreset, -1, FactoryPresetCount(),
                              userFolder.Get(), "tps", "tps", kMaxPresetNameLength, DefaultRecord()),
        "Preset menu");
  }
  // The menu is given parameter indices, not values; the same five parameters have hidden controls
  // above.
  graphics->AddControl(
      new IMyHelpMenuMorvane(this, IBounds(0, 0, 112, 32), kManualAddress, kChangeLogAddress, kToggleTooltips,
                             kGuiScale, kVrdLinkQualityToRate, kVrdQualityOffline, kOsModeOffline),
      "Info");
  graphics->AddControl(new IMyPopupMenu(this, 38, 50, kOsMode, image(kImgOsMode), true, false, false), "Oversampling");
  graphics->AddControl(new IMyPopupMenu(this, 164, 50, kVrdQuality, image(kImgQuality), true, false, false),
                       "Processing Quality");
  graphics->AddControl(new IMyPopupMenu(this, 291, 50, kFilterMode, image(kImgFilterMode), true, false, false),
                       "Processing Mode: Left/Right, Mid/Side");
  graphics->AddControl(new IMyPopupMenu(this, 443, 50, kAnalyzerSource, image(kImgAnalyzerMode), true, false, false),
                       "Analyzer mode");
  graphics->AddControl(new IParameterButtonExtStepped(this, IBounds(798, 412, 858, 434), kOutputGain, styles.value, 0,
                                                      32, -1, 1, 0.1, 3),
                       "Output Volume");
  graphics->AddControl(new IParameterButtonExt(this, IBounds(797, 63, 857, 85), kVrdMix, styles.value, 0, 8),
                       "Mix: dry signal at 0%, fully processed at 100%");

  // The pointer is kept beside the index because the band editing reads the pointer state straight
  // from the scope and writes its selection and highlight there.
  scope = new IScope(this, IBounds(92, 84, 779, 428), kCodeScope, 10, 30000, sampleRate);
  scopeControl = graphics->AddControl(scope);
  // The band editor outlives a single layout, so it has to be given the display of this one, and
  // only once the scope exists.
  bandEditor.AttachDisplay(scope);
  // The scope works from the plug-in's own band arrays. Their order here is not that of
  // MakeBandEditor: gain, frequency and Q come before channel mode and slope. Several are handed
  // over side by side, so check both lists when a band field is added.
  scope->SetBandData(kBands, bands.active, bands.curveType, bands.gain, bands.frequency, bands.q, bands.channelMode,
                     bands.slope, bands.solo);
  // Only the indices for band 0 are handed over.
  scope->typeParam = BandParam(0, kFilterType);
  scope->channelParam = BandParam(0, kFilterSource);
  scope->slopeParam = BandParam(0, kFilterSlope);
  // Replaces the rate given to the constructor with the one the audio path is set up for.
  scope->sampleRate = processingRate;
  // Both callbacks are static and get this object back as their first argument. The response is
  // read from paintedCurves, so a curve change shows only after TakePaintedCurves has copied it.
  scope->SetPrePaintCallback(&Morvane::ScopePrePaint, this);
  scope->SetResponseCallback(&Morvane::PaintedResponseCallback, this);
  ApplyAnalyserSettings();
  LinkScopeToAnalysers();
  ApplyScopeSettings();

  // Kept as a member pointer, as the entries are added after the menu has joined the editor.
  analyserMenu = new IAnalyzerMenu(this, 762, 87, image(kImgAnalyserOptions));
  graphics->AddControl(analyserMenu, "Analyzer options menu");
  analyserMenu->AddMenuItem("EQ Cheat Sheet", kEqCheatSheet, IAnalyzerMenu::kFirstSubmenu);
  // This entry has no text and no parameter (-1); it stands between the submenu and the toggle.
  analyserMenu->AddMenuItem(nullptr, -1, IAnalyzerMenu::kToggle);
  analyserMenu->AddMenuItem("Show Spectrum Slope", kShowSpectrumSlope, IAnalyzerMenu::kToggle);
  // Click controls take a kCode value where the others take a parameter index, so a click arrives
  // as a message and not as a parameter edit.
  graphics->AddControl(new IClickControl(this, 762, 395, kCodeZoomOut, image(kImgZoomOut)), "Zoom Out");
  graphics->AddControl(new IClickControl(this, 762, 413, kCodeZoomIn, image(kImgZoomIn)), "Zoom In");

  graphics->AddControl(
      new IParameterButtonExtStepped(this, IBounds(16, 96, 76, 118), kVrdSlope, styles.column, 0, 8, -1, 1, 0.1, 3),
      "Slope: Turns the spectrum so that either highs or lows get more focus.");
  graphics->AddControl(new IParameterButtonExt(this, IBounds(16, 141, 76, 163), kVrdSelectivity, styles.column, 0, 8),
                       "Frequency Selectivity: Treat frequencies more or less independently.");
  graphics->AddControl(new IParameterButtonExt(this, IBounds(16, 186, 76, 208), kVrdChannelLink, styles.column, 0, 8),
                       "L/M R/S channel link: 0% treats channels separately, 100% full link");
  graphics->AddControl(new IParameterButtonExt(this, IBounds(16, 231, 76, 253), kVrdAttack, styles.column, 0, 8),
                       "Attack: adjusts how quickly the frequency treatment starts to work.");
  graphics->AddControl(new IParameterButtonExt(this, IBounds(16, 276, 76, 298), kVrdRelease, styles.column, 0, 8),
                       "Release: adjusts how quickly the frequency treatment ends.");
  graphics->AddControl(
      new IParameterButtonExtFactor(this, IBounds(38, 410, 78, 422), kVrdGrStrength, styles.small, 0, 8),
      "GR strength: adjusts strength of gain reduction");
  graphics->AddControl(new IKnobMultiControlTextStepped(this, IBounds(4, 326, 84, 406), kVrdThreshold,
                                                        image(kImgThreshold), styles.knob, 32, 0, 4, -1, 1, 0.1, 3),
                       "Threshold: adjusts the processor sensitivity.");
  graphics->AddControl(
      new IParameterButtonExtStepped(this, IBounds(38, 428, 78, 440), kVrdMaxGr, styles.small, 0, 8, -1, 1, 0.1, 3),
      "Max GR: limits gain reduction.");
  // kAb is the processing bypass, which ProcessBands reads as mirror.ab. The switch between
  // settings A and B is a different parameter, kParameterAb, added further down.
  graphics->AddControl(new ISwitchControl_Ext(this, 523, 46, kAb, image(kImgBypass)), "Bypass processing");

  // The two main meters: bar, peak marker, maximum text and peak LED, left then right.
  const IArgbColour markerColour(255, 127, 127, 127);
  for (int side = 0; side < 2; ++side) {
    const int x = side == 0 ? 805 : 840;
    // Each side uses four codes in a row: left has kCodeLeftMeter + 0 to 3, right + 4 to 7, so a
    // click on the right maximum text sends + 6. The offsets match the slots in meterControls, and
    // anything that decodes them depends on this order.
    const int code = kCodeLeftMeter + 4 * side;
    int* controls = meterControls[side];
    controls[0] = graphics->AddControl(new IBitmapControlClick1(
        this, x, 150, code, image(kImgMeterBar), image(side == 0 ? kImgMeterBackLeft : kImgMeterBackRight), true, 0));
    // Placed at the bar's own position and given the same bar image, so that the marker travels
    // along the bar.
    controls[1] =
        graphics->AddControl(new IBitmapControlSlider2(this, x, 150, image(kImgMeterBar), code + 1, markerColour));
    // The text starts 12 pixels left of its bar and is 32 wide: 793 to 825 on the left, 828 to 860
    // on the right. The two boxes stay 3 pixels apart.
    const int textLeft = side == 0 ? 793 : 828;
    controls[2] = graphics->AddControl(
        new ITextControlClick(this, IBounds(textLeft, 365, textLeft + 32, 381), styles.meter, "-inf", code + 2),
        "Max value, click to reset");
    controls[3] = graphics->AddControl(new IClickControl(this, x, 145, code + 3, image(kImgPeakLed)));
  }
  // RefreshDisplayControls greys this menu by its parameter, so its index need not be kept.
  graphics->AddControl(new IMyPopupMenu(this, 804, 120, kMainMeterMode, image(kImgMeterMode), true, false, false),
                       "Meter modes: Peak/RMS/EBU/VU");
  graphics->AddControl(
      new IMyPopupMenu(this, 797, 96, kMainMeterChannelMode, image(kImgMeterChannelMode), true, false, false),
      "Meter Channels: IN/OUT, IN L/R, OUT L/R, IN M/S, OUT M/S");
  graphics->AddControl(new IMyPopupMenu(this, 718, 40, kFennickLiteMode, image(kImgFennick), true, false, false),
                       "Fennick Lite perceptual loudness matching: off/fast/slow");
  graphics->AddControl(new ISwitchControl_Ext(this, 609, 46, kDeltaMonitor, image(kImgDelta)),
                       "Toggle delta monitor mode");
  graphics->AddControl(new ISwitchControl_Ext(this, 669, 46, kScToggle, image(kImgSideChain)), "Enable side-chain");
  graphics->AddControl(new ISwitchControl_Ext(this, 566, 46, kScMonitorToggle, image(kImgPreFilter)),
                       "Enable pre-filter monitoring");
  abSwitchControl = graphics->AddControl(new ISwitchControl_Ext(this, 226, 5, kParameterAb, image(kImgAbSwitch)),
                                         "A/B Parameter Switch");
  // Both copy buttons lie on the same spot and send the same code, so the code does not tell the
  // direction. RefreshAbControls shows the one that fits mirror.parameterAb.
  copyAtoBControl =
      graphics->AddControl(new IClickControl(this, 278, 5, kCodeAbCopy, image(kImgCopyAtoB)), "Click to copy A->B");
  copyBtoAControl =
      graphics->AddControl(new IClickControl(this, 278, 5, kCodeAbCopy, image(kImgCopyBtoA)), "Click to copy B->A");

  // The band panel: its background, the number menu between two arrows, then twelve groups of
  // eight band controls at the same places, of which only the current band's group is shown.
  filterPanelControl = graphics->AddControl(new IBitmapControlExt(this, 104, 339, image(kImgBandPanel)));
  previousFilterControl = graphics->AddControl(
      new IClickControl(this, 112, 362, kCodePreviousFilter, image(kImgPreviousFilter)), "Click for previous filter");
  nextFilterControl = graphics->AddControl(new IClickControl(this, 148, 362, kCodeNextFilter, image(kImgNextFilter)),
                                           "Click for next filter");
  // The menu gets the array of active flags with kBands as its length, the same array the audio
  // path and the scope use.
  filterNumberMenuControl =
      graphics->AddControl(new IMyPopupMenuFilterNr(this, 124, 358, kCurrentFilterNr, image(kImgFilterNumber),
                                                    bands.active, kBands, true, false, false),
                           "Current filter number. Click to change");
  // The slots are on/off, solo, type, channel, slope, gain, frequency and Q. This is not the order
  // on the screen, where frequency (x 450) stands left of gain (x 522). The groups overlap fully
  // until RefreshDisplayControls has hidden the others.
  for (int b = 0; b < kBands; ++b) {
    int* group = bandControls[b];
    group[0] = graphics->AddControl(
        new ISwitchControl_Ext(this, 163, 359, BandParam(b, kFilterActive), image(kImgBandOnOff)), "Filter off/on");
    group[1] = graphics->AddControl(
        new ISwitchControl_Ext(this, 200, 359, BandParam(b, kFilterSolo), image(kImgBandSolo)), "Filter solo");
    group[2] = graphics->AddControl(
        new IMyPopupMenu(this, 234, 364, BandParam(b, kFilterType), image(kImgBandType), true, false, false),
        "Filter type");
    group[3] = graphics->AddControl(
        new IMyPopupMenu(this, 306, 365, BandParam(b, kFilterSource), image(kImgBandChannel), true, false, false),
        "Filter channel stereo/left/right/mid/side");
    group[4] = graphics->AddControl(
        new IMyPopupMenu(this, 378, 365, BandParam(b, kFilterSlope), image(kImgBandSlope), true, false, false),
        "Filter slope (6-96dB)");
    group[5] = graphics->AddControl(
        new IParameterButtonExtStepped(this, IBounds(522, 364, 582, 386), BandParam(b, kFilterGain), styles.value, 0, 8,
                                       100, 1, 0.1, 3),
        "Filter sensitivity (-/+48dB)");
    group[6] = graphics->AddControl(
        new IParameterButtonExtHz(this, IBounds(450, 364, 510, 386), BandParam(b, kFilterFreq), styles.value, 0, 8),
        "Filter frequency (10-48kHz)");
    group[7] = graphics->AddControl(
        new IParameterButtonExt(this, IBounds(594, 364, 654, 386), BandParam(b, kFilterQ), styles.value, 0, 8),
        "Filter Q (0.01-100.00)");
  }
  // Stays outside the set that RefreshDisplayControls hides; otherwise a closed panel could not be
  // opened again.
  showFilterControl = graphics->AddControl(
      new ISwitchControl_Ext(this, 92, 358, kShowFilterParameter, image(kImgShowFilter)), "Toggle Filter Parameter");

  // Comes after the loop because greying finds controls by parameter, and those of the bands must
  // exist by then. It works on the editor member, not on the graphics argument.
  UpdateBandControlGreying(-1);
  // The controls take their drawn size now, not only after the first resize.
  LayOutEditor(*graphics);
}

// The refresh follows in either mode, so that a fresh layout does not show all band groups at
// once. Without an editor both calls return at once.
void Morvane::RebuildGui(int mode) {
  BuildEditorLayout(editor, mode);
  RefreshDisplayControls();
}

// Sets visibility and greying anew from mirror on each call and keeps no state of its own, so it
// may be called at any time and repeatedly.
void Morvane::RefreshDisplayControls() {
  if (!editor || backgroundControl < 0) return;
  IGraphics* graphics = editor;
  auto control = [graphics](int index) { return graphics->GetControl(index); };
  control(backgroundControl)->RefreshValue(false);
  control(backgroundControl)->SetHidden(false);

  const bool panel = mirror.showFilterParameter != 0;
  for (int index : {filterPanelControl, filterNumberMenuControl, previousFilterControl, nextFilterControl})
    control(index)->SetHidden(!panel);
  // With the panel closed, -1 matches no band and every group is hidden. With it open and
  // currentFilterNr at 3, the controls of bandControls[3] show and the rest are hidden.
  const int shown = panel ? mirror.currentFilterNr : -1;
  for (int b = 0; b < kBands; ++b)
    for (int index : bandControls[b]) control(index)->SetHidden(b != shown);

  // Channel mode 5 greys the bar, marker and maximum text of both meters (slots 0 to 2) and the
  // meter mode menu. The peak LED in slot 3 is not touched.
  const bool metersOff = mirror.mainMeterChannelMode == 5;
  for (const int* meter : meterControls)
    for (int slot = 0; slot < 3; ++slot) control(meter[slot])->SetGreyed(metersOff);
  graphics->SetParameterControlsGreyed(kMainMeterMode, metersOff);

  RefreshAbControls();
}

// Can also run on its own, hence the guard of its own. Testing one index covers both buttons,
// since the layout adds them together.
void Morvane::RefreshAbControls() {
  if (!editor || copyAtoBControl < 0) return;
  // One copy button at a time: the one that copies the shown setting onto the other.
  editor->GetControl(copyAtoBControl)->SetHidden(mirror.parameterAb != 0);
  // At 0 the A->B button shows, at 1 the B->A button; any other value would hide both.
  editor->GetControl(copyBtoAControl)->SetHidden(mirror.parameterAb != 1);
}
