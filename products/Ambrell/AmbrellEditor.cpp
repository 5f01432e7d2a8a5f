// The editor: one fixed skin of 626 x 504 pixels, built once at construction; the greyed, hidden
// and shown controls kept in step with the power, meter and pre-filter modes, and what the
// refresh tick shows of the audio thread's meter readings.
#include <cstdio>
#include <cstring>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IFaderControlText.h"
#include "framework/graphics/controls/IInvisibleButtonControl.h"
#include "framework/graphics/controls/IKnobMultiControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Ambrell/Ambrell.h"
#include "products/Ambrell/AmbrellEditorLayout.h"

using namespace ambrell;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/ambrell/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/ambrell/changes";
constexpr int kLongestPresetName = 20;

// The columns are identifier, file, frame count, then the width and height of the stored picture,
// whose frames are stacked downwards: a knob's 6262 rows hold 101 frames of 62, a needle's 11716
// hold 101 of 116, and io.png's 34 hold two of 17. A picture redrawn with more frames needs its
// count and height changed together; the positions in BuildEditorLayout are fixed numbers and do
// not follow a new frame size.
const EditorImage kImageTable[] = {
    {kImgBackground, "resources/img/background.png", 1, 626, 504},
    {kImgKnobBlack, "resources/img/knob_black_new.png", 101, 62, 6262},
    {kImgKnobGrey, "resources/img/knob_grey_new.png", 101, 62, 6262},
    {kImgKnobRed, "resources/img/knob_red_new.png", 101, 62, 6262},
    {kImgKnobWhite, "resources/img/knob_white_new.png", 101, 62, 6262},
    {kImgLink, "resources/img/link.png", 2, 20, 40},
    {kImgButton, "resources/img/button.png", 2, 28, 76},
    {kImgFader, "resources/img/fader.png", 1, 70, 70},
    {kImgFilterModes, "resources/img/filter_modes.png", 10, 62, 210},
    {kImgRiderOnOff, "resources/img/rideronoff.png", 2, 34, 64},
    {kImgLedClip, "resources/img/led_clip.png", 101, 20, 2020},
    {kImgLedIdle, "resources/img/led_idle.png", 101, 20, 2020},
    {kImgLedRide, "resources/img/led_ride.png", 101, 20, 2020},
    {kImgInOut, "resources/img/io.png", 2, 40, 34},
    {kImgNeedle, "resources/img/needle.png", 101, 188, 11716},
    {kImgNeedleHold, "resources/img/needle_hold.png", 101, 188, 11716},
    {kImgGlassLevel, "resources/img/meter_top_glass_L.png", 1, 194, 122},
    {kImgGlassGain, "resources/img/meter_top_glass_R.png", 1, 194, 122},
    {kImgGlassInactive, "resources/img/meter_top_glass_inactive.png", 1, 194, 122},
    {kImgPresets, "resources/img/button_presets.png", 2, 23, 46},
    {kImgPrevious, "resources/img/button_previous.png", 2, 23, 46},
    {kImgNext, "resources/img/button_next.png", 2, 23, 46},
    {kImgAutomation, "resources/img/automationonoff.png", 3, 23, 69},
    {kImgButtonGreyLed, "resources/img/button_grey_led.png", 2, 28, 76},
    {kImgNeedleLevel, "resources/img/needle_level.png", 101, 188, 11716},
    {kImgSideChain, "resources/img/sidechain.png", 3, 47, 60},
};

IFontStyle Style(int size, const IArgbColour& colour, int weight, int align) {
  IFontStyle style(size, &colour, "Verdana", weight, align, 0, 3);
  style.vertical = 3;
  return style;
}

}  // namespace

// The table is local to this file, so other code reaches the skin's images through this lookup and
// the span below.
const EditorImage* ambrell::FindEditorImage(int id) noexcept { return FindSkinImage(kImageTable, id); }
std::span<const EditorImage> ambrell::EditorImages() noexcept { return kImageTable; }

// Called from the constructor after DeclareParameters, because the controls are bound to
// parameters by index, and before UpdateControlStates, which needs the list indices stored here.
// The sequence of the calls is part of the layout: the background first, the needles before the
// glass that covers them, the mode button after that glass.
void Ambrell::BuildEditorLayout(IGraphics* graphics) {
  // Without a graphics object nothing is built and the indices in editorControls stay at -1.
  if (!graphics) return;
  const IArgbColour grey(255, 129, 129, 129), readoutGrey(255, 153, 153, 153), valueBackground(191, 36, 36, 36);
  const IFontStyle knobStyle = Style(14, grey, 1, 1), presetStyle = Style(16, grey, 0, 1);
  const IFontStyle readoutStyle = Style(12, readoutGrey, 1, 2);
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImageTable, id); };
  // The result is the control's place in the editor's list. Controls that change later keep it in
  // editorControls, and UpdateControlStates and ShowMeterReadings find them by it.
  auto add = [graphics](IControl* control) { return graphics->AddControl(control); };
  // Parameter index -1 binds these pictures to no parameter, so needles and LEDs depend on the
  // values SetControlValue gives them.
  auto bitmap = [&](int x, int y, int id) { return add(new IBitmapControl(this, x, y, -1, image(id))); };
  auto toggle = [&](int x, int y, int param, int id) { return add(new ISwitchControl(this, x, y, param, image(id))); };
  auto menu = [&](int x, int y, int param, int id) {
    return add(new IMyPopupMenu(this, x, y, param, image(id), true, false, false));
  };
  auto knob = [&](int x, int y, int param, int id) {
    return add(new IKnobMultiControlText_New(this, x, y, param, image(id), knobStyle, valueBackground, true, 0, 4.0));
  };
  auto stepped = [&](int x, int y, int param, int id) {
    return add(new IKnobMultiControlText_Stepped(this, x, y, param, image(id), knobStyle, valueBackground, true, 0, 4.0,
                                                 -1, 1.0, 0.1, 3.0));
  };
  auto fader = [&](int x, int param) {
    return add(new IFaderControlText(this, x, 88, 376, 11, 0, param, image(kImgFader), knobStyle, false, false, false));
  };
  auto text = [&](const IBounds& bounds, const char* initial) {
    return add(new ITextControl(this, bounds, readoutStyle, initial));
  };

  EditorControls& c = editorControls;
  graphics->hoverHandling = true;
  graphics->AddBackgroundPanel(IArgbColour(255, 255, 255, 255));
  c.background = bitmap(0, 0, kImgBackground);
  // The ride's gain as the automation carries it: shown, never dragged.
  c.outGainKnob = add(new IKnobMultiControl(this, 562, 0, kOutGain, image(kImgKnobBlack), 0, 4.0));
  graphics->SetParameterControlsGreyed(kOutGain, true);
  add(new IMyHelpMenuExt(this, IBounds(16, 8, 168, 40), kManualAddress, kChangeLogAddress));
  // The two command codes passed here are not parameter indices. ApplyParameterChange tests for
  // them separately: the list is rebuilt under the instance lock, the default preset is saved
  // before that lock is taken.
  c.presetMenu = add(new IExtPresetMenuNew(this, IResizeLayout::FromBounds(IBounds(198, 14, 461, 40)), 198, 14,
                                           image(kImgPresets), IBounds(226, 17, 405, 33), presetStyle, 410, 14,
                                           image(kImgPrevious), 438, 14, image(kImgNext), kCommandRebuildPresetList,
                                           kCommandSaveDefaultPreset, FactoryPresetCount(), ProductDataFolder().Get(),
                                           "tps fxp", "tps", kLongestPresetName, DefaultRecord()));
  toggle(395, 178, kPower, kImgRiderOnOff);
  menu(466, 17, kGainAutomationMode, kImgAutomation);
  menu(35, 40, kSideChainMode, kImgSideChain);
  toggle(195, 254, kLinkAR, kImgLink);
  knob(128, 255, kAttack_ms, kImgKnobBlack);
  c.releaseKnob = knob(220, 255, kRelease_ms, kImgKnobBlack);
  c.autoReleaseSwitch = toggle(293, 255, kAutoRel, kImgButton);
  // Both faders show parameters that DeclareParameters gives a curve, so equal steps in dB are not
  // equal distances: a target of -24 dB belongs a third of the way up, not two thirds.
  fader(26, kTargetLevel_db);
  fader(530, kOutputGain_db);
  stepped(343, 381, kNoiseLevel_db, kImgKnobWhite);
  toggle(410, 254, kLinkMinMax, kImgLink);
  stepped(343, 255, kMinGain_db, kImgKnobRed);
  stepped(435, 255, kMaxGain_db, kImgKnobRed);
  stepped(435, 381, kIdleGain_db, kImgKnobWhite);
  toggle(293, 409, kPreDelay, kImgButton);
  menu(174, 346, kPreFilter, kImgFilterModes);
  c.lowCutKnob = knob(128, 381, kLC_hz, kImgKnobGrey);
  c.highCutKnob = knob(220, 381, kHC_hz, kImgKnobGrey);
  toggle(293, 364, kFilterFocus, kImgButtonGreyLed);
  c.inOut = bitmap(258, 148, kImgInOut);
  // The starting texts here and under the gain meter match the defaults of AmbrellMeterReadings
  // (-18 and a span of 6) in the "%.1lf" form that ShowMeterReadings writes, so they hold until
  // the first reading arrives.
  c.targetText = text(IBounds(118, 152, 158, 164), "-18.0");
  // The needle images go by the role each plays here: the noise threshold's mark, the peak hold,
  // the level.
  c.noiseNeedle = bitmap(118, 57, kImgNeedleLevel);
  // The three needles share one origin because each picture is a whole 188 x 116 dial face, not a
  // cut-out pointer. Moving one alone would put it off the common scale.
  c.holdNeedle = bitmap(118, 57, kImgNeedleHold);
  c.levelNeedle = bitmap(118, 57, kImgNeedle);
  // The glass overlaps the dial by 3 pixels on each side: it starts at 115, 54 against the
  // needles' 118, 57 and measures 194 x 122 against 188 x 116.
  bitmap(115, 54, kImgGlassLevel);
  // The In/Out picture has no parameter of its own; this button covers the same 40 x 17 pixels
  // (258 to 298, 148 to 165) and carries kVuMeterMode. A click therefore reaches the picture by
  // way of the parameter change and UpdateControlStates. The two must be moved together.
  add(new IInvisibleButtonControl(this, IBounds(258, 148, 298, 165), kVuMeterMode));
  c.clipLed = bitmap(202, 182, kImgLedClip);
  c.gainNeedle = bitmap(318, 57, kImgNeedle);
  c.gainLowText = text(IBounds(310, 152, 350, 164), "-6.0");
  c.gainHighText = text(IBounds(454, 152, 494, 164), "6.0");
  // Both glasses lie on the same spot, and UpdateControlStates hides one or the other by the power
  // mode. Until the constructor makes that call, neither has been hidden.
  c.gainGlass = bitmap(315, 54, kImgGlassGain);
  c.inactiveGlass = bitmap(315, 54, kImgGlassInactive);
  c.idleLed = bitmap(351, 182, kImgLedIdle);
  c.rideLed = bitmap(453, 182, kImgLedRide);
}

// Takes the modes from the parameters, not from the settings, and does not take the instance lock.
// It sets both directions of each state, so repeating it does no harm; the constructor runs it
// once and the refresh tick whenever a change has asked for it.
void Ambrell::UpdateControlStates() {
  if (!editor) return;
  // Cleared before the modes are read: cleared at the end, it would wipe out a request raised by a
  // change that was applied while the controls were being set.
  controlStatesDue.store(false, std::memory_order_relaxed);
  const EditorControls& c = editorControls;
  auto control = [this](int index) { return editor->GetControl(index); };
  auto grey = [&](int index, bool greyed) {
    if (IControl* shown = control(index)) shown->SetGreyed(greyed);
  };
  auto hide = [&](int index, bool hidden) {
    if (IControl* shown = control(index)) shown->SetHidden(hidden);
  };
  const bool power = ParameterAt(kPower)->LoadValue() >= 0.5;
  hide(c.gainGlass, !power);
  hide(c.inactiveGlass, power);
  const int preFilter = int(ParameterAt(kPreFilter)->LoadValue());
  // The band mode uses both cut frequencies, so it counts for either knob. In a mode that is none
  // of these three, both knobs are greyed.
  const bool lowCut = preFilter == kPreFilterLowCut || preFilter == kPreFilterBand;
  const bool highCut = preFilter == kPreFilterHighCut || preFilter == kPreFilterBand;
  grey(c.lowCutKnob, !lowCut);
  grey(c.highCutKnob, !highCut);
  // The engine ignores the release in the bass mode.
  grey(c.releaseKnob, preFilter == kPreFilterBass);
  grey(c.autoReleaseSwitch, preFilter == kPreFilterBass);
  const int vuMode = int(ParameterAt(kVuMeterMode)->LoadValue());
  hide(c.noiseNeedle, vuMode == kVuOut);
  editor->SetControlValue(c.inOut, vuMode == kVuOut ? 1.0 : 0.0);
}

// Called from GuiRefreshTick. The control states and the gain knob are handled on each tick, even
// with no new meter reading; only the part after Fetch depends on one.
void Ambrell::ShowMeterReadings() {
  if (!editor) return;
  // Pairs with the release stores in ApplyParameter, which only raise the flag, so a mode changed
  // on a host's thread touches no control there.
  if (controlStatesDue.load(std::memory_order_acquire)) UpdateControlStates();
  const EditorControls& c = editorControls;
  // While the ride writes its gain, the knob shows what it wrote (read atomically: the block
  // stores it).
  if (int(ParameterAt(kGainAutomationMode)->LoadValue()) == kRideAutomationWrite) {
    const IParamValue* gain = ParameterAt(kOutGain);
    // A control takes a position from 0 to 1, so the gain in dB is converted first: 0 dB in the
    // range -24 to 24 gives 0.5.
    editor->SetControlValue(c.outGainKnob, gain->PlainToNormalized(gain->LoadValue()));
  }
  // At 60 refreshes a second a tick comes about every 16.7 ms, while readings are due every 25 ms,
  // so some ticks find nothing new and leave the needles and texts as they are.
  if (!meterHandover.Fetch()) return;
  const AmbrellMeterReadings& r = meterHandover.Current();
  editor->SetControlValue(c.levelNeedle, r.levelNeedle);
  editor->SetControlValue(c.holdNeedle, r.holdNeedle);
  editor->SetControlValue(c.noiseNeedle, r.noiseNeedle);
  editor->SetControlValue(c.gainNeedle, r.gainNeedle);
  editor->SetControlValue(c.clipLed, r.clipLed);
  editor->SetControlValue(c.idleLed, r.idleLed);
  editor->SetControlValue(c.rideLed, r.rideLed);
  // The cast is unchecked: pass only indices that came from the text helper in BuildEditorLayout.
  // Comparing the formatted text, not the number, skips SetText for changes below the one decimal
  // shown.
  auto show = [this](int index, double number) {
    auto* shown = static_cast<ITextControl*>(editor->GetControl(index));
    if (!shown) return;
    char text[20];
    std::snprintf(text, sizeof text, "%.1lf", number);
    if (std::strcmp(shown->text.Get(), text) != 0) shown->SetText(text);
  };
  show(c.targetText, r.targetDb);
  show(c.gainLowText, -r.gainScaleDb);
  show(c.gainHighText, r.gainScaleDb);
}
