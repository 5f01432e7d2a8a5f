// The editor: one fixed skin of 1000 x 270 pixels, built once at construction, and what its
// refresh tick shows of the audio thread's meter readings.
#include <cstring>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/IRadioButtonsControl_6.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "products/Drevik/Drevik.h"
#include "products/Drevik/DrevikEditorLayout.h"
#include "products/Ulvandor/controls/IExtPresetMenu1New.h"

using namespace drevik;

namespace {

// Builds the plug-in's editor and afterwards shows the audio thread's meter readings in it.
// BuildEditor adds the controls from the background upwards and keeps the indices of the needles,
// read-outs and legends in member arrays. GuiRefreshTick reaches the needles and read-outs through
// those indices, and UpdateMeterLabels the legends, so both depend on BuildEditor having filled
// them. Knobs, switches and buttons are bound to a parameter index instead, whose changes
// ApplyParameterChange turns into settings.
constexpr const char* kManualAddress = "https://www.quenfield.com/drevik/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/drevik/changes";
constexpr int kMaxPresetNameLength = 20;
// Left edges of the two meter faces. A face is 198 pixels wide, so the left one ends at 307 + 198
// = 505, where the right one begins.
constexpr int kMeterX[2] = {307, 505}, kMeterY = 94;

// The last two numbers are the size of the whole image with its frames stacked downwards, so a
// height must stay the frame count times the height of one frame: 101 x 84 = 8484 for the big
// knob, 201 x 130 = 26130 for a needle.
const EditorImage kImageTable[] = {
    {kImgBackground, "resources/img/background.png", 1, 1000, 270},
    {kImgPrevious, "resources/img/button_previous.png", 2, 16, 44},
    {kImgNext, "resources/img/button_next.png", 2, 16, 44},
    {kImgKnobBig, "resources/img/Knob_big.png", 101, 84, 8484},
    {kImgKnobSmall, "resources/img/Knob_small.png", 101, 56, 5656},
    {kImgMeterModeButton, "resources/img/buttonVU.png", 2, 24, 44},
    {kImgOsButton, "resources/img/buttonOS.png", 2, 22, 40},
    {kImgVuBase, "resources/img/VUbase.png", 1, 198, 130},
    {kImgVuGlass, "resources/img/VUglass.png", 1, 198, 130},
    {kImgVuNeedle, "resources/img/VUneedle.png", 201, 198, 26130},
    {kImgVuHoldNeedle, "resources/img/VUneedle1.png", 201, 198, 26130},
    {kImgVuLabel, "resources/img/VULabel.png", 2, 42, 28},
    {kImgSwitch, "resources/img/switch_toggle1.png", 2, 60, 48},
};

IFontStyle Style(int size, const IArgbColour& colour, int weight, int align) {
  IFontStyle style(size, &colour, "Verdana", weight, align);
  style.vertical = 3;
  return style;
}

}  // namespace

const EditorImage* drevik::FindEditorImage(int id) noexcept { return FindSkinImage(kImageTable, id); }
std::span<const EditorImage> drevik::EditorImages() noexcept { return kImageTable; }

// With a null graphics nothing is added and the stored control indices keep the values they had,
// -1 at first.
void Drevik::BuildEditor(IGraphics* graphics) {
  if (!graphics) return;
  const IArgbColour valueBackground(191, 36, 36, 36), white(255, 255, 255, 255), grey(255, 211, 212, 213),
      ink(255, 90, 90, 85);
  const IFontStyle presetName = Style(17, grey, 0, 1), big = Style(13, white, 0, 1), small = Style(11, white, 0, 1),
                   readout = Style(12, ink, 1, 2);
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImageTable, id); };
  auto knob = [&](int x, int y, int index, int id, const IFontStyle& style, const char* tooltip) {
    return graphics->AddControl(
        new IKnobMultiControlText_New(this, x, y, index, image(id), style, valueBackground, true, 0, 4.0), tooltip);
  };
  // Serves the three parameters in dB: Gain, Ceiling and Drive. Attack, Release and Channel Link
  // use the plain knob above.
  auto stepped = [&](int x, int y, int index, int id, const IFontStyle& style, const char* tooltip) {
    return graphics->AddControl(new IKnobMultiControlText_Stepped(this, x, y, index, image(id), style, valueBackground,
                                                                  true, 0, 4.0, -1, 1.0, 0.1, 3.0),
                                tooltip);
  };
  // For whole parameters that run from 0 to 1, matching the two frames of the switch image.
  auto toggle = [&](int x, int y, int index, const char* tooltip) {
    return graphics->AddControl(new ISwitchControl(this, x, y, index, image(kImgSwitch)), tooltip);
  };

  graphics->hoverHandling = true;
  graphics->AddBackgroundPanel(IArgbColour(255, 0, 0, 0));
  // The -1 stands where the other controls take a parameter index: this bitmap is bound to no
  // parameter. The meter bitmaps below do the same and get their values through SetControlValue.
  graphics->AddControl(new IBitmapControl(this, 0, 0, -1, image(kImgBackground)));
  // The two message codes, 22 and 23, lie above the 20 parameters, so ApplyParameterChange can
  // tell a menu command from a parameter in the same switch. The arrows fill the ends of the outer
  // bounds: 375 + 16 = 391 on the left, 603 + 16 = 619 on the right, with the name between them
  // from 400 to 600.
  graphics->AddControl(new IExtPresetMenu1New(this, IBounds(375, 8, 619, 30), IBounds(400, 8, 600, 30), presetName,
                                              375, 8, image(kImgPrevious), 603, 8, image(kImgNext),
                                              kRebuildPresetList, kSaveDefaultPreset, FactoryPresetCount(),
                                              ProductDataFolder().Get(), "tps fxp", "tps", kMaxPresetNameLength,
                                              DefaultRecord(), 0),
                       "Presets");
  graphics->AddControl(new IMyHelpMenuExt(this, IBounds(744, 16, 896, 48), kManualAddress, kChangeLogAddress, -1),
                       "Info");

  stepped(60, 104, kGain, kImgKnobBig, big, "Gain into the limiter");
  stepped(858, 104, kCeiling, kImgKnobBig, big, "Ceiling: no output sample above it");
  knob(163, 132, kAttack, kImgKnobSmall, small, "Attack of the limiter's peak follower");
  knob(232, 132, kRelease, kImgKnobSmall, small, "Release of the limiter's peak follower");
  stepped(718, 132, kDrive, kImgKnobSmall, small, "Drive into the soft clip");
  knob(787, 132, kChLink, kImgKnobSmall, small, "Stereo link: 100% gives both channels the deeper reduction");

  // ProcessBlock saturates only while the gain is above 0 dB, so at a gain of 0 this switch
  // changes nothing in the sound.
  toggle(155, 74, kSaturationMode, "Sine saturation, following the gain");
  toggle(231, 74, kAutoRelease, "Automatic release: longer the further the level is over the ceiling");
  // Unlike the other three switches, this one leads to SetUpForSampleRate, since the look-ahead is
  // part of the latency.
  toggle(731, 74, kLookAhead, "Look-ahead: 10 or 50 ms");
  toggle(807, 74, kLimitMode, "Limit mode: rising and falling runs, smoothed, or half-waves, stepped");

  const ISkinImage modeButton = image(kImgMeterModeButton);
  graphics->AddControl(new IRadioButtonsControl_3(this, IBounds(459, 62, 537, 92), kMeterMode, modeButton, modeButton,
                                                  modeButton, IRadioButtonsControl_3::kRow, false),
                       "Meters: input, gain reduction or output");
  // The array has the length the control declares, while the parameter runs from 0 to 4; the
  // factor is 1 << value, so 3 gives 8x.
  const ISkinImage osButton = image(kImgOsButton);
  const ISkinImage osButtons[IRadioButtonsControl_6::kImages] = {osButton, osButton, osButton,
                                                                 osButton, osButton, osButton};
  graphics->AddControl(new IRadioButtonsControl_6(this, IBounds(441, 231, 566, 262), kOsMode, osButtons),
                       "Oversampling: 1x, 2x, 4x, 8x or 16x");

  // The meters, bottom layer first: faces, read-outs, legends, hold needles, needles, glass.
  for (int x : kMeterX) graphics->AddControl(new IBitmapControl(this, x, kMeterY, -1, image(kImgVuBase)));
  // GuiRefreshTick casts the control at this index to ITextControlExt, so the type created here
  // and the cast there must change together.
  for (int c = 0; c < 2; ++c)
    readoutControl[c] = graphics->AddControl(
        new ITextControlExt(this, IBounds(kMeterX[c] + 10, 186, kMeterX[c] + 46, 198), readout, "-144.0"),
        "Held peak");
  for (int c = 0; c < 2; ++c)
    labelControl[c] = graphics->AddControl(new IBitmapControl(this, kMeterX[c] + 78, 160, -1, image(kImgVuLabel)));
  // Has to follow the loop above, because UpdateMeterLabels skips an index that is still -1. It
  // also returns at once while editor is null.
  UpdateMeterLabels();
  for (int c = 0; c < 2; ++c)
    holdNeedleControl[c] = graphics->AddControl(new IBitmapControl(this, kMeterX[c], kMeterY, -1, image(kImgVuHoldNeedle)));
  // The needle images are as large as the face, so they share its corner and need no offset of
  // their own.
  for (int c = 0; c < 2; ++c)
    mainNeedleControl[c] = graphics->AddControl(new IBitmapControl(this, kMeterX[c], kMeterY, -1, image(kImgVuNeedle)));
  for (int x : kMeterX) graphics->AddControl(new IBitmapControl(this, x, kMeterY, -1, image(kImgVuGlass)));
}

// PublishMeterReadings has already picked the followers for the meter mode and turned levels into
// needle positions, so nothing here looks at the mode. Without an editor, or when Fetch returns
// false, the controls keep what they show.
void Drevik::GuiRefreshTick(IBounds*) {
  if (!editor || !meterHandover.Fetch()) return;
  const DrevikMeterReadings& r = meterHandover.Current();
  for (int c = 0; c < 2; ++c) {
    editor->SetControlValue(mainNeedleControl[c], r.needle[c]);
    editor->SetControlValue(holdNeedleControl[c], r.holdNeedle[c]);
    char text[32];
    DrevikReadoutText(r.holdDb[c], text, sizeof text);
    auto* shown = static_cast<ITextControlExt*>(editor->GetControl(readoutControl[c]));
    // Sets the text only when it differs: held levels of -6.021 and -6.024 dB both read -6.02, so
    // going from one to the other leaves the control alone. The null test covers an index for
    // which the editor returns no control.
    if (shown && std::strcmp(shown->text.Get(), text) != 0) shown->SetText(text);
  }
}
