// The editor: one skin of 710 x 350 pixels, built once at construction: the release-shaping
// cells on the left, the threshold or drive knob in the centre over its panel, the ceiling and
// stereo link, the six meters with their maxima and clip lights, and the loudness row.
#include <iterator>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_Mod.h"
#include "framework/graphics/controls/IKnobMultiControlText_ModStepped.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ISwitchControl_Push.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Kestrow/Kestrow.h"
#include "products/Kestrow/KestrowEditorLayout.h"

using namespace kestrow;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/kestrow/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/kestrow/changes";
// Passed to the preset menu as the longest name it is to accept.
constexpr int kMaxPresetNameLength = 31;

// Each row gives the identifier, the resource path, the frame count, then the width and height of
// the whole strip. The threshold knob's 13115 pixels over 61 frames make 215 a frame, and the
// level meter's 1752 pixels over 73 frames make 24 across. BuildEditor finds its images here by
// identifier, so an image without a row is drawn from an empty ISkinImage.
const SkinImageEntry kImages[] = {
    {kImgBackground, "resources/img/background.png", 1, 710, 350},
    {kImgThresholdPanel, "resources/img/bg_threshold.png", 1, 87, 83},
    {kImgDrivePanel, "resources/img/bg_drive.png", 1, 87, 83},
    {kImgPresets, "resources/img/button_presets.png", 2, 35, 46},
    {kImgPrevious, "resources/img/button_previous.png", 2, 24, 46},
    {kImgNext, "resources/img/button_next.png", 2, 23, 46},
    {kImgDriveMode, "resources/img/drivemode.png", 2, 76, 40},
    {kImgLinkButton, "resources/img/button_link.png", 2, 16, 32},
    {kImgOversampling, "resources/img/btn_os.png", 4, 56, 56},
    {kImgDetection, "resources/img/btn_detection.png", 2, 64, 36},
    {kImgThresholdKnob, "resources/img/knob_thres.png", 61, 215, 13115},
    {kImgDriveKnob, "resources/img/knob_drive.png", 61, 215, 13115},
    {kImgDynamicsKnob, "resources/img/odd_dyn.png", 101, 24, 9595},
    {kImgReleaseKnob, "resources/img/odd_rel.png", 101, 24, 9595},
    {kImgCharacterKnob, "resources/img/odd_char.png", 101, 24, 9595},
    {kImgAttackKnob, "resources/img/odd_trans.png", 101, 24, 9595},
    {kImgAutoRelease, "resources/img/adapt.png", 2, 60, 36},
    {kImgLinkKnob, "resources/img/knob_stlink.png", 101, 132, 3636},
    {kImgMonitor, "resources/img/monitor.png", 3, 112, 54},
    {kImgChannelMode, "resources/img/procmode.png", 2, 64, 36},
    {kImgClipMode, "resources/img/clipmode.png", 2, 64, 36},
    {kImgCeilingKnob, "resources/img/knob_ceiling.png", 61, 134, 2196},
    {kImgLoudnessMode, "resources/img/loudmode.png", 6, 52, 120},
    {kImgLoudnessSync, "resources/img/loudsync.png", 2, 36, 28},
    {kImgLoudnessReset, "resources/img/loudreset.png", 2, 40, 32},
    {kImgLevelMeter, "resources/img/led_meter_12-60db.png", 73, 1752, 216},
    {kImgReductionMeter, "resources/img/gr_meter_0-60db.png", 61, 1464, 216},
    {kImgClipLight, "resources/img/led_clip.png", 2, 24, 16},
};

// The vertical setting is assigned after construction because the constructor call does not carry
// it; going through here gives the editor's texts the same face and vertical placement.
IFontStyle Style(int size, const IArgbColour& colour, int weight, int align) {
  IFontStyle style(size, &colour, "Verdana", weight, align);
  style.vertical = 3;
  return style;
}

}  // namespace

// The span views a constant array with static storage, so it stays valid for as long as the
// program runs.
std::span<const SkinImageEntry> kestrow::EditorImages() noexcept { return kImages; }

// BuildEditor hands this answer to the image loader, so it decides which way a strip is cut. A new
// side-by-side strip must be named here: cut top to bottom, the level meter's 216 pixels would not
// even divide by its 73 frames.
bool kestrow::EditorImageIsHorizontal(int id) noexcept { return id == kImgLevelMeter || id == kImgReductionMeter; }

// Loads the images, adds the controls and keeps in the controls member the indices that
// GuiRefreshTick and UpdateMeterLabels write to later. Controls that nobody addresses afterwards
// are added without keeping their index.
void Kestrow::BuildEditor(IGraphics* graphics) {
  // With no graphics the indices in the controls member keep their -1.
  if (!graphics) return;
  const IArgbColour white(255, 230, 232, 235), grey(255, 163, 168, 175), amber(255, 240, 160, 48);
  const IFontStyle value = Style(11, white, 0, 1), bigValue = Style(20, white, 1, 1), label = Style(8, grey, 1, 1);
  const IFontStyle readout = Style(9, white, 0, 1), loudness = Style(16, amber, 1, 1), presetName = Style(13, amber, 0, 1);
  // Frame count and direction come from the table row, so callers name only the identifier. An
  // identifier with no row gives an empty image instead of a null dereference.
  auto image = [graphics](int id) {
    const SkinImageEntry* entry = FindSkinImage(kImages, id);
    return entry ? graphics->LoadSkinImageCached(id, entry->name, entry->frames, EditorImageIsHorizontal(id))
                 : ISkinImage{};
  };
  // Returns the index that AddControl gave, which is what the members of KestrowEditorControls
  // hold.
  auto add = [graphics](IControl* control, const char* tooltip = nullptr) {
    return graphics->AddControl(control, tooltip);
  };
  auto toggle = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new ISwitchControl(this, x, y, index, image(id)), tooltip);
  };
  // The menus' images carry one frame for each choice: four for oversampling, three for the
  // monitor, six for the loudness mode, matching the ranges of their parameters.
  auto menu = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new IMyPopupMenu(this, x, y, index, image(id)), tooltip);
  };
  // The position is the image's, bounds the knob's whole area and text the value inside it. The
  // image can lie outside the area: release dynamics has bounds from 128 to 216 and its 24-pixel
  // strip starts at 217, with the same height of 95.
  auto modKnob = [&](int x, int y, const IBounds& bounds, const IBounds& text, int index, int id,
                     const char* tooltip) {
    return add(new IKnobMultiControlText_Mod(this, x, y, bounds, text, index, image(id), value), tooltip);
  };
  // The stepped knobs: dragged vertically over 100 pixels a step, by 1 dB, 0.1 dB with Shift and
  // 3 dB with Control, the wheel likewise.
  auto steppedKnob = [&](int x, int y, const IBounds& bounds, const IBounds& text, int index, int id,
                         const IFontStyle& style, const char* tooltip) {
    // The style is an argument here because the threshold and drive show their value in the large
    // one and the ceiling in the small one.
    return add(new IKnobMultiControlText_ModStepped(this, x, y, bounds, text, index, image(id), style, 0, 4.0, 100,
                                                    1.0, 0.1, 3.0),
               tooltip);
  };
  // The index is worth keeping only for texts that change later; the shown string is just the
  // starting one.
  auto text = [&](const IBounds& bounds, const IFontStyle& style, const char* shown, const char* tooltip = nullptr) {
    return add(new ITextControl(this, bounds, style, shown), tooltip);
  };
  KestrowEditorControls& c = controls;

  // The -1 in place of a parameter index binds a bitmap to no parameter.
  add(new IBitmapControl(this, 0, 0, -1, image(kImgBackground)));
  // Both panels take the same place, as do the threshold and drive knobs further down.
  // UpdateMeterLabels hides one of each pair according to the drive mode, which is why all four
  // indices are kept.
  c.thresholdPanel = add(new IBitmapControl(this, 312, 128, -1, image(kImgThresholdPanel)));
  c.drivePanel = add(new IBitmapControl(this, 312, 128, -1, image(kImgDrivePanel)));
  // The area from 303 to 568 spans the three buttons and the name: the next button starts at 545
  // and is 23 wide. The two command codes lie outside the parameters and come back through
  // ApplyParameterChange, which rebuilds the list or saves the default preset.
  add(new IExtPresetMenuNew(this, IResizeLayout::FromBounds(IBounds(303, 3, 568, 26)), 303, 3, image(kImgPresets),
                            IBounds(341, 3, 503, 26), presetName, 517, 3, image(kImgPrevious), 545, 3,
                            image(kImgNext), kCommandRebuildPresetList, kCommandSaveDefaultPreset,
                            FactoryPresetCount(), ProductDataFolder().Get(), "tps fxp", "tps", kMaxPresetNameLength,
                            DefaultRecord()),
      "Preset menu");
  add(new IMyHelpMenuExt(this, IBounds(112, 0, 288, 18), kManualAddress, kChangeLogAddress, kToggleTooltips), "Info");
  toggle(309, 35, kDriveMode, kImgDriveMode, "Toggle drive mode");
  // Kept because UpdateMeterLabels greys the button in drive mode, where FollowLink moves no
  // partner value.
  c.linkButton = toggle(309, 274, kLinkMode, kImgLinkButton, "Toggle link threshold/ceiling");
  menu(391, 48, kOsMode, kImgOversampling, "Oversampling off/2x/4x/8x");
  toggle(326, 280, kTruePeak, kImgDetection, "Peak detection Peak/TruePeak");
  // The area equals one frame of the image: 248 + 215 = 463 and 62 + 215 = 277. The drive knob
  // must use the same numbers to replace it in place.
  c.thresholdKnob = steppedKnob(248, 62, IBounds(248, 62, 463, 277), IBounds(308, 157, 403, 182), kThreshold,
                                kImgThresholdKnob, bigValue, "Threshold");
  c.driveKnob = steppedKnob(248, 62, IBounds(248, 62, 463, 277), IBounds(308, 157, 403, 182), kDrive, kImgDriveKnob,
                            bigValue, "Drive");
  modKnob(217, 65, IBounds(128, 65, 216, 160), IBounds(149, 96, 185, 112), kAutoReleaseDynamics, kImgDynamicsKnob,
          "Release dynamics strength");
  modKnob(217, 178, IBounds(128, 178, 216, 273), IBounds(139, 223, 197, 239), kRelease, kImgReleaseKnob,
          "Release time");
  modKnob(102, 65, IBounds(16, 65, 104, 160), IBounds(37, 96, 73, 112), kCharacter, kImgCharacterKnob,
          "Character strength");
  modKnob(102, 178, IBounds(16, 178, 104, 273), IBounds(37, 223, 85, 239), kAttack, kImgAttackKnob,
          "Transient strength");
  toggle(43, 273, kAutoRelease, kImgAutoRelease, "Toggle auto release");
  // The area begins at 48, well left of the image at 174, and ends with it at 306.
  modKnob(174, 24, IBounds(48, 24, 306, 60), IBounds(117, 36, 154, 52), kStereoLink, kImgLinkKnob,
          "Channel link strength");
  menu(199, 325, kMonitorMode, kImgMonitor, "Monitor: off/unity gain/delta");
  toggle(316, 317, kChannelMode, kImgChannelMode, "Toggle stereo/MS processing");
  toggle(384, 317, kClipMode, kImgClipMode, "Clip mode hard/soft");
  // Its index is not kept: the threshold link reaches this knob through its parameter, in
  // EnterParameter.
  steppedKnob(174, 275, IBounds(174, 275, 308, 311), IBounds(236, 290, 286, 306), kCeiling, kImgCeilingKnob, value,
              "Ceiling");
  text(IBounds(224, 317, 286, 326), label, "MONITOR");
  c.modeLabel = text(IBounds(459, 312, 521, 321), label, "MODE");
  // The second of these becomes "LRA" when the loudness mode is EBU integrated.
  c.loudnessLabels[0] = text(IBounds(526, 312, 588, 321), label, "CURRENT");
  c.loudnessLabels[1] = text(IBounds(593, 312, 655, 321), label, "MAX.");
  menu(461, 324, kLoudnessMode, kImgLoudnessMode, "Loudness measurement mode");
  toggle(667, 314, kLoudnessSync, kImgLoudnessSync, "Toggle DAW sync");
  // The button drives a real parameter, and ApplyParameterChange resets the loudness only on a
  // press made in the editor.
  add(new ISwitchControl_Push(this, 665, 330, kResetLoudness, image(kImgLoudnessReset)), "Reset loudness measurement");
  // The level columns' units are kept because they turn to "dBTP" with true-peak detection; the
  // reduction column between them stays "dB".
  c.unitLabels[0] = text(IBounds(488, 52, 520, 62), label, "dBFS");
  text(IBounds(568, 52, 600, 62), label, "dB");
  c.unitLabels[1] = text(IBounds(650, 52, 682, 62), label, "dBFS");
  // Tips and positions follow the meter order of KestrowMeterReadings: input, reduction, output,
  // left before right. Changing that order means changing both arrays and the read-out positions.
  static constexpr const char* kBarTips[6] = {"Left IN, click to reset",  "Right IN, click to reset",
                                              "Left GR, click to reset",  "Right GR, click to reset",
                                              "Left OUT, click to reset", "Right OUT, click to reset"};
  static constexpr int kBarX[6] = {478, 509, 559, 590, 640, 671};
  for (int m = 0; m < KestrowMeterReadings::kMeters; ++m) {
    const bool reduction = m == MultiChannelLimiter::kReductionLeft || m == MultiChannelLimiter::kReductionRight;
    // The sum relies on the six reset commands being consecutive and in meter order;
    // ApplyParameterChange accepts the range from the input left to the output right one.
    c.bars[m] = add(new IClickControl(this, kBarX[m], 71, kCommandResetInputLeft + m,
                                      image(reduction ? kImgReductionMeter : kImgLevelMeter)),
                    kBarTips[m]);
  }
  static constexpr int kReadoutX[6] = {474, 506, 554, 586, 634, 666};
  for (int m = 0; m < KestrowMeterReadings::kMeters; ++m) {
    const bool reduction = m == MultiChannelLimiter::kReductionLeft || m == MultiChannelLimiter::kReductionRight;
    // The starting texts are what FormatMaximum makes of the initial readings: "-inf" for a level
    // at -144 and "0.0" for a reduction of 0.
    c.maxima[m] = text(IBounds(kReadoutX[m], 291, kReadoutX[m] + 28, 300), readout, reduction ? "0.0" : "-inf");
  }
  c.loudness[0] = text(IBounds(514, 323, 576, 347), loudness, "-inf", "Current loudness");
  c.loudness[1] = text(IBounds(582, 323, 644, 347), loudness, "-inf", "Maximum loudness/LRA");
  // The lights share their x positions with the level bars below them. They have no parameter;
  // GuiRefreshTick sets them to 0 or 1.
  c.inputClip[0] = add(new IBitmapControl(this, 478, 68, -1, image(kImgClipLight)));
  c.inputClip[1] = add(new IBitmapControl(this, 509, 68, -1, image(kImgClipLight)));
  c.outputClip[0] = add(new IBitmapControl(this, 640, 68, -1, image(kImgClipLight)));
  c.outputClip[1] = add(new IBitmapControl(this, 671, 68, -1, image(kImgClipLight)));
  // Must come last. The shown values start at -1, so this first call writes the labels and hides
  // the unused knob and panel, but it records a setting as shown even if its control is not there
  // yet. It also uses the editor member without a null check.
  UpdateMeterLabels();
}
