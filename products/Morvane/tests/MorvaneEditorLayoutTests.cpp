// The editor's controls against the layout: class, place, parameter or code, image and tooltip of
// each; what shows and what is greyed as parameters change; the GUI scale; the preset bar; and
// the editor opened and closed while audio runs. One test saves the editor at 100 % and 150 %.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <typeinfo>

#include "framework/graphics/controls/IBackgroundControl.h"
#include "framework/graphics/controls/IBitmapControlClick1.h"
#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "framework/graphics/controls/IKnobMultiControlTextStepped.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/controls/IParameterButtonExtFactor.h"
#include "framework/graphics/controls/IParameterButtonExtHz.h"
#include "framework/graphics/controls/IParameterButtonExtStepped.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ITextControlClick.h"
#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuMorvane.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/menus/IMyPopupMenuFilterNr.h"
#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "products/Morvane/MorvaneEditorLayout.h"
#include "products/Morvane/tests/MorvaneEditorFixture.h"

using namespace morvane;

namespace {

using Row = editor_testing::ControlRow;

constexpr int kNone = -1;

const Row kRows[] = {
    {typeid(IBackgroundControl), 0, 0, 0, 0, kNone, kNone, kImgBackground, ""},
    {typeid(IExtPresetMenuNew), 331, 7, 595, 30, kNone, kNone, kNone, "Preset menu"},
    {typeid(IMyHelpMenuMorvane), 0, 0, 112, 32, kNone, kNone, kNone, "Info"},
    {typeid(IMyPopupMenu), 38, 50, 0, 0, kOsMode, kNone, kImgOsMode, "Oversampling"},
    {typeid(IMyPopupMenu), 164, 50, 0, 0, kVrdQuality, kNone, kImgQuality, "Processing Quality"},
    {typeid(IMyPopupMenu), 291, 50, 0, 0, kFilterMode, kNone, kImgFilterMode, "Processing Mode: Left/Right, Mid/Side"},
    {typeid(IMyPopupMenu), 443, 50, 0, 0, kAnalyzerSource, kNone, kImgAnalyzerMode, "Analyzer mode"},
    {typeid(IParameterButtonExtStepped), 798, 412, 858, 434, kOutputGain, kNone, kNone, "Output Volume"},
    {typeid(IParameterButtonExt), 797, 63, 857, 85, kVrdMix, kNone, kNone, nullptr},
    {typeid(IScope), 92, 84, 779, 428, kNone, kCodeScope, kNone, ""},
    {typeid(IAnalyzerMenu), 762, 87, 0, 0, kNone, kNone, kImgAnalyserOptions, "Analyzer options menu"},
    {typeid(IClickControl), 762, 395, 0, 0, kNone, kCodeZoomOut, kImgZoomOut, "Zoom Out"},
    {typeid(IClickControl), 762, 413, 0, 0, kNone, kCodeZoomIn, kImgZoomIn, "Zoom In"},
    {typeid(IParameterButtonExtStepped), 16, 96, 76, 118, kVrdSlope, kNone, kNone,
     "Slope: Turns the spectrum so that either highs or lows get more focus."},
    {typeid(IParameterButtonExt), 16, 141, 76, 163, kVrdSelectivity, kNone, kNone,
     "Frequency Selectivity: Treat frequencies more or less independently."},
    {typeid(IParameterButtonExt), 16, 186, 76, 208, kVrdChannelLink, kNone, kNone,
     "L/M R/S channel link: 0% treats channels separately, 100% full link"},
    {typeid(IParameterButtonExt), 16, 231, 76, 253, kVrdAttack, kNone, kNone,
     "Attack: adjusts how quickly the frequency treatment starts to work."},
    {typeid(IParameterButtonExt), 16, 276, 76, 298, kVrdRelease, kNone, kNone,
     "Release: adjusts how quickly the frequency treatment ends."},
    {typeid(IParameterButtonExtFactor), 38, 410, 78, 422, kVrdGrStrength, kNone, kNone,
     "GR strength: adjusts strength of gain reduction"},
    {typeid(IKnobMultiControlTextStepped), 4, 326, 84, 406, kVrdThreshold, kNone, kImgThreshold,
     "Threshold: adjusts the processor sensitivity."},
    {typeid(IParameterButtonExtStepped), 38, 428, 78, 440, kVrdMaxGr, kNone, kNone, "Max GR: limits gain reduction."},
    {typeid(ISwitchControl_Ext), 523, 46, 0, 0, kAb, kNone, kImgBypass, "Bypass processing"},
    {typeid(IBitmapControlClick1), 805, 150, 0, 0, kNone, 136, kImgMeterBar, ""},
    {typeid(IBitmapControlSlider2), 805, 150, 0, 0, kNone, 137, kImgMeterBar, ""},
    {typeid(ITextControlClick), 793, 365, 825, 381, kNone, 138, kNone, "Max value, click to reset"},
    {typeid(IClickControl), 805, 145, 0, 0, kNone, 139, kImgPeakLed, ""},
    {typeid(IBitmapControlClick1), 840, 150, 0, 0, kNone, 140, kImgMeterBar, ""},
    {typeid(IBitmapControlSlider2), 840, 150, 0, 0, kNone, 141, kImgMeterBar, ""},
    {typeid(ITextControlClick), 828, 365, 860, 381, kNone, 142, kNone, "Max value, click to reset"},
    {typeid(IClickControl), 840, 145, 0, 0, kNone, 143, kImgPeakLed, ""},
    {typeid(IMyPopupMenu), 804, 120, 0, 0, kMainMeterMode, kNone, kImgMeterMode, "Meter modes: Peak/RMS/EBU/VU"},
    {typeid(IMyPopupMenu), 797, 96, 0, 0, kMainMeterChannelMode, kNone, kImgMeterChannelMode,
     "Meter Channels: IN/OUT, IN L/R, OUT L/R, IN M/S, OUT M/S"},
    {typeid(IMyPopupMenu), 718, 40, 0, 0, kFennickLiteMode, kNone, kImgFennick,
     "Fennick Lite perceptual loudness matching: off/fast/slow"},
    {typeid(ISwitchControl_Ext), 609, 46, 0, 0, kDeltaMonitor, kNone, kImgDelta, "Toggle delta monitor mode"},
    {typeid(ISwitchControl_Ext), 669, 46, 0, 0, kScToggle, kNone, kImgSideChain, "Enable side-chain"},
    {typeid(ISwitchControl_Ext), 566, 46, 0, 0, kScMonitorToggle, kNone, kImgPreFilter, "Enable pre-filter monitoring"},
    {typeid(ISwitchControl_Ext), 226, 5, 0, 0, kParameterAb, kNone, kImgAbSwitch, "A/B Parameter Switch"},
    {typeid(IClickControl), 278, 5, 0, 0, kNone, kCodeAbCopy, kImgCopyAtoB, "Click to copy A->B"},
    {typeid(IClickControl), 278, 5, 0, 0, kNone, kCodeAbCopy, kImgCopyBtoA, "Click to copy B->A"},
    {typeid(IBitmapControlExt), 104, 339, 0, 0, kNone, kNone, kImgBandPanel, ""},
    {typeid(IClickControl), 112, 362, 0, 0, kNone, kCodePreviousFilter, kImgPreviousFilter, "Click for previous filter"},
    {typeid(IClickControl), 148, 362, 0, 0, kNone, kCodeNextFilter, kImgNextFilter, "Click for next filter"},
    {typeid(IMyPopupMenuFilterNr), 124, 358, 0, 0, kCurrentFilterNr, kNone, kImgFilterNumber,
     "Current filter number. Click to change"},
};

// The eight controls of band b, at the same places for every band.
Row BandRow(int b, int slot) {
  switch (slot) {
    case 0: return {typeid(ISwitchControl_Ext), 163, 359, 0, 0, BandParam(b, kFilterActive), kNone, kImgBandOnOff, "Filter off/on"};
    case 1: return {typeid(ISwitchControl_Ext), 200, 359, 0, 0, BandParam(b, kFilterSolo), kNone, kImgBandSolo, "Filter solo"};
    case 2: return {typeid(IMyPopupMenu), 234, 364, 0, 0, BandParam(b, kFilterType), kNone, kImgBandType, "Filter type"};
    case 3: return {typeid(IMyPopupMenu), 306, 365, 0, 0, BandParam(b, kFilterSource), kNone, kImgBandChannel,
                    "Filter channel stereo/left/right/mid/side"};
    case 4: return {typeid(IMyPopupMenu), 378, 365, 0, 0, BandParam(b, kFilterSlope), kNone, kImgBandSlope, "Filter slope (6-96dB)"};
    case 5: return {typeid(IParameterButtonExtStepped), 522, 364, 582, 386, BandParam(b, kFilterGain), kNone, kNone,
                    "Filter sensitivity (-/+48dB)"};
    case 6: return {typeid(IParameterButtonExtHz), 450, 364, 510, 386, BandParam(b, kFilterFreq), kNone, kNone,
                    "Filter frequency (10-48kHz)"};
    default: return {typeid(IParameterButtonExt), 594, 364, 654, 386, BandParam(b, kFilterQ), kNone, kNone,
                     "Filter Q (0.01-100.00)"};
  }
}

const Row kShowFilterRow = {typeid(ISwitchControl_Ext), 92, 358, 0, 0, kShowFilterParameter, kNone, kImgShowFilter,
                            "Toggle Filter Parameter"};

}  // namespace

TEST_F(MorvaneEditorTest, EveryControlHasItsClassPlaceParameterImageAndTooltip) {
  // The black panel, then the hidden controls of the parameters without a control of their own.
  ASSERT_GE(graphics->ControlCount(), 10);
  EXPECT_EQ(typeid(*Control(0)), typeid(IPanelControl));
  const int hidden[] = {kGuiScale, kEqCheatSheet, kToggleTooltips, kEqScale, kGScale, kVrdLinkQualityToRate,
                        kVrdQualityOffline, kOsModeOffline, kShowSpectrumSlope};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(typeid(*Control(1 + i)), typeid(IHiddenParameterControl)) << i;
    EXPECT_EQ(Control(1 + i)->paramIndex, hidden[i]) << i;
  }

  std::vector<Row> rows(std::begin(kRows), std::end(kRows));
  for (int b = 0; b < kBands; ++b)
    for (int slot = 0; slot < 8; ++slot) rows.push_back(BandRow(b, slot));
  rows.push_back(kShowFilterRow);
  ASSERT_EQ(graphics->ControlCount(), 10 + static_cast<int>(rows.size()));
  editor_testing::ExpectControlsAsRows(*graphics, 10, rows, {kEditorImages, size_t(kEditorImageCount)});
  EXPECT_EQ(plugin->scopeControl, 19);
  EXPECT_EQ(Control(plugin->scopeControl), plugin->scope);
  EXPECT_EQ(plugin->backgroundControl, 10);
  EXPECT_EQ(plugin->filterPanelControl, 49);
  EXPECT_EQ(plugin->bandControls[0][0], 53);
  EXPECT_EQ(plugin->bandControls[11][7], 148);
  EXPECT_EQ(plugin->meterControls[1][3], 39);
  EXPECT_STREQ(dynamic_cast<ITextControl*>(Control(34))->text.Get(), "-inf");
}

// Every image is in the build at its stored size with its frames, drawn as the table's lines say.
TEST_F(MorvaneEditorTest, ImagesAreStoredAtTwiceTheirDrawnSize) {
  EXPECT_EQ(kEditorImageCount, 36);
  for (int i = 0; i < kEditorImageCount; ++i) {
    const EditorImage& entry = kEditorImages[i];
    SCOPED_TRACE(entry.name);
    const ISkinImage image = graphics->LoadSkinImage(entry.id, entry.name, entry.frames);
    ASSERT_NE(image.bitmap, nullptr);
    EXPECT_EQ(image.width, entry.width);
    EXPECT_EQ(image.height, entry.height);
    EXPECT_EQ(image.height % entry.frames, 0);
  }
}

TEST_F(MorvaneEditorTest, BandPanelShowsTheCurrentBandsGroupOnly) {
  auto shownBands = [&] {
    std::vector<int> shown;
    for (int b = 0; b < kBands; ++b) {
      int visible = 0;
      for (int index : plugin->bandControls[b]) visible += !Control(index)->hidden;
      EXPECT_TRUE(visible == 0 || visible == 8) << b;
      if (visible) shown.push_back(b);
    }
    return shown;
  };
  const int panel[] = {plugin->filterPanelControl, plugin->filterNumberMenuControl, plugin->previousFilterControl,
                       plugin->nextFilterControl};
  EXPECT_EQ(shownBands(), std::vector<int>{6});
  for (int index : panel) EXPECT_FALSE(Control(index)->hidden);

  SetFromHost(kCurrentFilterNr, 2);
  EXPECT_EQ(shownBands(), std::vector<int>{2});
  EXPECT_EQ(plugin->scope->selectedBand, 2);

  SetFromHost(kShowFilterParameter, 0);
  EXPECT_TRUE(shownBands().empty());
  for (int index : panel) EXPECT_TRUE(Control(index)->hidden);
  EXPECT_FALSE(Control(plugin->showFilterControl)->hidden);
  SetFromHost(kShowFilterParameter, 1);
  EXPECT_EQ(shownBands(), std::vector<int>{2});

  // The arrows step the number and stop at the first and the last band.
  for (int i = 0; i < 4; ++i) Click(113, 363);
  EXPECT_EQ(Value(kCurrentFilterNr), 0);
  EXPECT_EQ(shownBands(), std::vector<int>{0});
  for (int i = 0; i < 14; ++i) Click(149, 363);
  EXPECT_EQ(Value(kCurrentFilterNr), 11);
  EXPECT_EQ(shownBands(), std::vector<int>{11});
}

// A host's parameter queue reaches the product on the audio thread, which never touches a
// control: the editor's tick shows the change.
TEST_F(MorvaneEditorTest, AChangeFromTheAudioThreadReachesTheControlsThroughTheTick) {
  const int panel = plugin->filterPanelControl;
  ASSERT_FALSE(Control(panel)->hidden);
  std::thread audio([&] { plugin->SetParameterFromHost(kShowFilterParameter, 0.0); });
  audio.join();
  EXPECT_FALSE(Control(panel)->hidden);
  plugin->GuiRefreshTick(nullptr);
  EXPECT_TRUE(Control(panel)->hidden);
  for (int index : plugin->bandControls[6]) EXPECT_TRUE(Control(index)->hidden);
}

TEST_F(MorvaneEditorTest, MeterChannelModeOffGreysTheMetersButNotTheLeds) {
  auto greyed = [&](int index) { return Control(index)->greyed; };
  const int meterMode = 40;
  ASSERT_EQ(Control(meterMode)->paramIndex, kMainMeterMode);
  for (int mode = 0; mode < 6; ++mode) {
    SCOPED_TRACE(mode);
    SetFromHost(kMainMeterChannelMode, mode);
    for (const int* meter : plugin->meterControls) {
      for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(greyed(meter[slot]), mode == 5) << slot;
      EXPECT_FALSE(greyed(meter[3]));
    }
    EXPECT_EQ(greyed(meterMode), mode == 5);
  }
}

TEST_F(MorvaneEditorTest, BandTypesGreyTheControlsTheyDoNotUse) {
  struct Case {
    int type;  // "Type" value
    bool slope, gain, q;  // greyed
  };
  const Case cases[] = {{0, true, false, false},   {1, false, true, false},  {6, true, false, true},
                        {9, true, false, true},    {10, false, false, false}, {13, false, false, true},
                        {16, false, true, false},  {8, false, true, false}};
  const int b = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetFromHost(BandParam(b, kFilterType), c.type);
    EXPECT_EQ(Control(plugin->bandControls[b][4])->greyed, c.slope);
    EXPECT_EQ(Control(plugin->bandControls[b][5])->greyed, c.gain);
    EXPECT_EQ(Control(plugin->bandControls[b][7])->greyed, c.q);
  }
}

TEST_F(MorvaneEditorTest, ToggleTooltipsSwitchesTheEditorsTooltips) {
  EXPECT_TRUE(graphics->tooltips);
  EXPECT_TRUE(graphics->hoverHandling);
  SetFromHost(kToggleTooltips, 0);
  EXPECT_FALSE(graphics->tooltips);
  SetFromHost(kToggleTooltips, 1);
  EXPECT_TRUE(graphics->tooltips);
}

TEST_F(MorvaneEditorTest, OnlyTheCopyButtonOfTheShownSettingIsVisible) {
  EXPECT_FALSE(Control(plugin->copyAtoBControl)->hidden);
  EXPECT_TRUE(Control(plugin->copyBtoAControl)->hidden);
  SetFromHost(kParameterAb, 1);
  EXPECT_TRUE(Control(plugin->copyAtoBControl)->hidden);
  EXPECT_FALSE(Control(plugin->copyBtoAControl)->hidden);
}

// A scale change resizes the window on the next tick and rescales every control in place.
TEST_F(MorvaneEditorTest, GuiScaleRescalesEveryControlInPlace) {
  const int count = graphics->ControlCount();
  std::vector<IBounds> before;
  for (int i = 0; i < count; ++i) before.push_back(Control(i)->drawBounds);
  for (double scale : {1.5, 0.75, 1.0}) {
    SCOPED_TRACE(scale);
    const int index = scale == 1.5 ? 4 : scale == 0.75 ? 1 : 2;
    plugin->ClearCalls();
    graphics->EnterParameterValue(kGuiScale, plugin->ParameterAt(kGuiScale)->PlainToNormalized(index), true);
    Ticks(2);
    const std::vector<HostCall> resizes = plugin->CallsOf(HostCallKind::ResizeEditor);
    ASSERT_FALSE(resizes.empty());
    EXPECT_EQ(resizes.back().index, static_cast<int>(872 * scale));
    EXPECT_EQ(graphics->width, static_cast<int>(872 * scale));
    EXPECT_EQ(graphics->height, static_cast<int>(450 * scale));
    ASSERT_EQ(graphics->ControlCount(), count);
    for (int i = 10; i < count; ++i) {
      const IControl* c = Control(i);
      EXPECT_EQ(c->drawBounds.left, static_cast<int>(before[i].left * scale)) << i;
      EXPECT_EQ(c->drawBounds.top, static_cast<int>(before[i].top * scale)) << i;
      EXPECT_NEAR(c->drawBounds.Width(), before[i].Width() * scale, 2.0) << i;
    }
    // The stored indices still lead to the controls they name.
    EXPECT_EQ(Control(plugin->scopeControl), plugin->scope);
    EXPECT_EQ(Control(plugin->bandControls[5][6])->paramIndex, BandParam(5, kFilterFreq));
  }
}

TEST_F(MorvaneEditorTest, PresetBarLoadsAFactoryPreset) {
  Backend().AnswerMenu("Drums - highs");
  Click(340, 15);
  EXPECT_EQ(Value(kVrdThreshold), -18);
  EXPECT_EQ(Value(BandParam(0, kFilterActive)), 1);
  EXPECT_EQ(Value(BandParam(0, kFilterFreq)), 300);
  // The band view and the handles follow the preset.
  EXPECT_EQ(plugin->bands.active[0], 1);
  EXPECT_EQ(plugin->bands.frequency[0], 300);
  EXPECT_EQ(plugin->scope->handleX[0], plugin->scope->FreqToX(300, 1 / (std::log10(plugin->scope->fHi) -
                                                                            std::log10(plugin->scope->fLo))));
}

// The editor opened and closed twenty times while another thread processes audio as a host does.
TEST_F(MorvaneEditorTest, OpensAndClosesWhileAudioRuns) {
  Close();
  plugin->IFxWrapper::Setup(48000, 256);
  plugin->SetActive(true);
  RepeatWhileAudioRuns([&] {
    Open();
    for (int i = 0; i < 3; ++i) {
      plugin->displayDataChanged = true;  // the audio thread publishes the meters meanwhile
      Ticks(1);
    }
    Drag(plugin->scope->handleX[6], plugin->scope->handleY[6], 3, -2);
    Close();
  });
  EXPECT_FALSE(plugin->editorOpen);
  Open();
}

// The painted editor at 100 % and 150 % as PNG files, for a look, with both spectra of a second
// of audio: the background is drawn and the graph shows its curve.
// A host that makes instances without showing them (a scan, a project opened in the background)
// has no font made: the editor makes each on its first measure or paint. A new scale, too,
// measures again only at the next paint.
TEST_F(MorvaneEditorTest, NoFontIsMadeUntilTheEditorPaints) {
  MorvanePtr unseen = Make();
  EXPECT_EQ(unseen->editor->FontCount(), 0);
  unseen->editor->EnterParameterValue(kGuiScale, unseen->ParameterAt(kGuiScale)->PlainToNormalized(4), true);
  unseen->GuiRefreshTick(nullptr);
  EXPECT_EQ(unseen->editor->FontCount(), 0);
  graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
  EXPECT_GT(graphics->FontCount(), 0);
}

TEST_F(MorvaneEditorTest, PaintsTheWholeEditorAtBothSizes) {
  plugin->IFxWrapper::Setup(48000, 512);
  plugin->SetActive(true);
  PlayNoiseAndTone(1.0);
  SetFromHost(BandParam(2, kFilterActive), 1);
  SetFromHost(BandParam(2, kFilterGain), 8);
  SetFromHost(BandParam(8, kFilterActive), 1);
  SetFromHost(BandParam(8, kFilterType), 4);
  SetFromHost(BandParam(8, kFilterGain), -6);
  for (int index : {2, 4}) {
    graphics->EnterParameterValue(kGuiScale, plugin->ParameterAt(kGuiScale)->PlainToNormalized(index), true);
    Ticks(2);
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
    const platform::RasterBitmap* bitmap = graphics->DrawBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), graphics->width);
    EXPECT_GT(plugin->scope->sourceA.pointCount, 0);
    EXPECT_GT(plugin->scope->sourceB.pointLevels[1][40], 0.0);  // the output spectrum has its levels
    // The top bar of the background, not the black panel under it.
    EXPECT_NE(bitmap->Pixel(graphics->width / 2, 2) & 0xffffff, 0u);
    const std::string path = PicturePath(dataFolder, index == 2 ? "morvane_editor_100.png" : "morvane_editor_150.png");
    EXPECT_TRUE(platform::RasterSavePng(*bitmap, path));
    std::printf("saved %s\n", path.c_str());
  }
}

// The refresh tick shows the meter blocks once the audio thread published a set: bar and marker
// positions on -60..+12 dB, the held maximum with one decimal or "-inf", and the clip lamp.
TEST_F(MorvaneEditorTest, RefreshTickShowsTheMeters) {
  Morvane::MeterReadings readings;
  readings.levelDb[0] = -24;
  readings.maximumDb[0] = -89.94;
  readings.levelDb[1] = 20;  // held to the top
  readings.maximumDb[1] = -90.04;
  readings.clipLamp[1] = 1;
  plugin->meterHandover.Publish(readings);
  Ticks(2);
  const int* l = plugin->meterControls[0];
  const int* r = plugin->meterControls[1];
  EXPECT_NEAR(Control(l[0])->value, 36.0 / 72, 1e-9);
  EXPECT_NEAR(Control(l[1])->value, 1.0, 1e-9);  // the marker of a maximum below the scale
  EXPECT_STREQ(dynamic_cast<ITextControl*>(Control(l[2]))->text.Get(), "-89.9");
  EXPECT_STREQ(dynamic_cast<ITextControl*>(Control(r[2]))->text.Get(), "-inf");
  EXPECT_NEAR(Control(r[0])->value, 1.0, 1e-9);
  EXPECT_NEAR(Control(r[3])->value, 1.0, 1e-9);
  EXPECT_NEAR(Control(l[3])->value, 0.0, 1e-9);
  EXPECT_EQ(plugin->scope->maxGainReduction, plugin->GainReductionReadout());

  // A press on a maximum text clears both blocks' held maxima.
  plugin->mainMeters.meterA.maximumReadout = plugin->mainMeters.meterB.maximumReadout = 0.5;
  Click(800, 372);
  EXPECT_EQ(plugin->mainMeters.meterA.maximumReadout, 0);
  EXPECT_EQ(plugin->mainMeters.meterB.maximumReadout, 0);
  // Nothing is pushed while the editor is closed.
  Close();
  readings.levelDb[0] = 0;
  plugin->meterHandover.Publish(readings);
  plugin->GuiRefreshTick(nullptr);
  Open();
  EXPECT_NEAR(Control(l[0])->value, 36.0 / 72, 1e-9);
}

// A host's editor idle calls (VST2 sends them many times a second) redraw the graph only when the
// engine's read-outs moved; the refresh tick with display data due always redraws it.
TEST_F(MorvaneEditorTest, IdleCallsRedrawTheGraphOnlyWhenItsReadoutsMove) {
  IScope* scope = plugin->scope;
  plugin->EditorIdle();
  scope->needsRedraw = false;
  plugin->EditorIdle();
  EXPECT_FALSE(scope->NeedsRedraw());

  scope->maxGainReduction = 0.5;  // what an earlier block showed
  plugin->EditorIdle();
  EXPECT_TRUE(scope->NeedsRedraw());
  EXPECT_EQ(scope->maxGainReduction, plugin->GainReductionReadout());

  scope->needsRedraw = false;
  plugin->meterHandover.Publish({});
  plugin->GuiRefreshTick(nullptr);
  EXPECT_TRUE(scope->NeedsRedraw());
}
