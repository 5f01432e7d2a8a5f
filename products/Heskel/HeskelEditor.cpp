// The editor: one skin of 420 x 400 pixels, built once at construction, and what its refresh
// tick shows: the clip LED the audio thread hands over and the tooltips as parameter 11 asks.
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControl.h"
#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Heskel/Heskel.h"
#include "products/Heskel/HeskelEditorLayout.h"

using namespace heskel;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/heskel/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/heskel/changes";
// Goes with kGearing to the three knobs and the value field alike, so a change to either constant
// reaches all four controls.
constexpr int kVertical = 0;
constexpr double kGearing = 4.0;

// A row holds identifier, file, frame count, width and the height of the whole strip, so one frame
// is the height divided by the count: the clip LED's 308 pixels over 11 frames make 28 each, the
// slope knob's 25856 over 101 make 256. A picture with other frames needs count and height changed
// together.
const SkinImageEntry kImages[] = {
    {kImgBackground, "resources/img/background.png", 1, 420, 400},
    {kImgQuality, "resources/img/selector_filtermode.png", 5, 64, 160},
    {kImgValueField, "resources/img/simple_parameter.png", 1, 64, 32},
    {kImgClipProtection, "resources/img/clip_protection.png", 2, 64, 64},
    {kImgActive, "resources/img/led_active.png", 2, 48, 96},
    {kImgClipLed, "resources/img/led_clip.png", 11, 94, 308},
    {kImgSlope, "resources/img/balance_gain.png", 101, 256, 25856},
    {kImgChannels, "resources/img/selector_chanmode.png", 5, 64, 160},
    {kImgUnitGain, "resources/img/auto_gain.png", 2, 64, 64},
    {kImgLimit, "resources/img/led_limit.png", 2, 48, 96},
    {kImgMix, "resources/img/mix.png", 21, 54, 1134},
    {kImgGain, "resources/img/gain.png", 49, 54, 2646},
    {kImgUnused, "resources/img/unused.png", 2, 24, 48},
    {kImgFilterMode, "resources/img/DA_button.png", 2, 24, 48},
};

// The skin's amber, on the value field's dark well.
const IArgbColour kValueColour(255, 240, 184, 88);

}  // namespace

// The span looks into a constant array of static lifetime, so callers may keep it and have nothing
// to free.
std::span<const SkinImageEntry> heskel::EditorImages() noexcept { return kImages; }

void Heskel::BuildEditorLayout(IGraphics* graphics) {
  // Forgotten before the null test, so that a call without graphics cannot leave the index of an
  // earlier layout for the refresh tick to write to.
  clipLedControl = -1;
  if (!graphics) return;
  // Both start on; the refresh tick then sets the tooltips as the parameter stands.
  graphics->tooltips = graphics->hoverHandling = true;
  // Captures the graphics pointer by value and finds the picture by identifier in kImages, so a
  // control's image needs a row there first.
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImages, id); };
  auto add = [graphics](IControl* control, const char* tooltip = nullptr) {
    return graphics->AddControl(control, tooltip);
  };
  auto toggle = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new ISwitchControl(this, x, y, index, image(id)), tooltip);
  };
  auto menu = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new IMyPopupMenu(this, x, y, index, image(id)), tooltip);
  };
  auto knob = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new IKnobMultiControl(this, x, y, index, image(id), kVertical, kGearing), tooltip);
  };

  add(new IBitmapControl(this, 0, 0, image(kImgBackground)));
  // The click code, 16, lies past the last parameter index, 14. ApplyParameterChange therefore
  // finds no parameter for it and hands it to ApplyCommand; a new parameter must not take that
  // number.
  add(new IInvisibleClickControl(this, IBounds(283, 2, 419, 34), kClickPresetDump));
  auto* help = new IMyHelpMenuExt(this, IBounds(3, 2, 145, 34), kManualAddress, kChangeLogAddress, kToggleTooltips);
  // The tooltip switch is the editor's own: the menu sets it and runs its change, unheard by the host.
  help->togglesToHost = false;
  add(help, "Info menu");
  menu(15, 57, kQuality, kImgQuality, "Filter quality: Quality of linear phase filter");
  toggle(26, 129, kAB, kImgActive, "AB: toggles plug-in processing");
  toggle(348, 129, kLimitFreq, kImgLimit, "Limit spectrum: limits filter changes to negative gain values only");
  // The field's well is part of the background; the image gives the button its size.
  const SkinImageEntry& field = *FindSkinImage(kImages, kImgValueField);
  IFontStyle value(13, &kValueColour, "Verdana", 0, 1);
  value.vertical = 3;
  // The rectangle follows from the table row: 64 x 32 pixels at (82, 57) reach to (146, 89).
  add(new IParameterButtonExt(this, IBounds(82, 57, 82 + field.width, 57 + field.height), kCFrequency, value, kVertical,
                              kGearing),
      "Center frequency: sets center frequency of tilt filter");
  toggle(151, 57, kAutoGain, kImgUnitGain, "Unit gain: toggles gain correction");
  toggle(215, 57, kCProtection, kImgClipProtection, "Clip protection: toggles protection at 0.0dBFS");
  // This menu and the monitor's below share one picture, since both parameters list the same five
  // modes in the same order.
  menu(279, 57, kChanMode, kImgChannels, "Channel mode: Stereo/Left/Right/Mid/Side");
  menu(343, 57, kChanMonitor, kImgChannels, "Monitor mode: Stereo/Left/Right/Mid/Side");
  // The index is kept because the refresh tick addresses the LED by control, not by parameter.
  clipLedControl = add(new IBitmapControl(this, 164, 100, kClipButton, image(kImgClipLed)),
                       "Clip LED: Flashes as soon outgoing signal is above 0.0dBFS");
  // The frame counts of the three knobs fit their ranges: 101 for a slope of 0 to 100, 21 for a
  // mix in steps of 5 %, 49 for a gain of -24 to 24 in steps of 1 dB.
  knob(83, 131, kSlope, kImgSlope, "Filter slope: -/+6dB");
  knob(348, 219, kMix, kImgMix, "Mix: 0% (Dry) to 100% (Wet)");
  knob(20, 219, kGain, kImgGain, "Output gain: -/+24dB");
  toggle(3, 373, kFilterMode, kImgFilterMode, "Toggle Filter Mode");
}

void Heskel::GuiRefreshTick(IBounds* bounds) {
  // The wrapper's own tick comes first and runs even when no editor is open.
  IFxWrapper::GuiRefreshTick(bounds);
  if (!editor) return;
  // On: hover and tooltips; off: tooltips only, so that the controls still light under the mouse.
  const bool tooltips = TooltipsOn();
  // Only ever switched on here; the off state leaves hoverHandling as it was.
  if (tooltips) editor->hoverHandling = true;
  editor->tooltips = tooltips;
  HeskelReadings readings;
  // The index is tested first, so readings are not fetched without an LED to show them. When none
  // are fetched, the LED keeps its last value.
  if (clipLedControl >= 0 && FetchReadings(readings)) editor->SetControlValue(clipLedControl, readings.clipLed);
}
