// The editor: one fixed skin of 1008 x 584 pixels, built once at construction with each
// parameter declared just before its control; the scope on its layers, repainted whenever the
// ride published a new frame, and the current-gain read-out following the written automation.
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Palomet/Palomet.h"
#include "products/Palomet/PalometEditorLayout.h"
#include "products/Palomet/controls/IKnobMultiControlText.h"
#include "products/Palomet/controls/ILoudnessScope.h"

using namespace palomet;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/palomet/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/palomet/changes";

// A row gives the identifier, path, frame count, width and height of the stored file. The height
// covers the whole strip, so a frame is as tall as the stored height divided by the frame count:
// 3234 / 49 = 66 pixels for the first level knob, 87 / 3 = 29 for the input mode. Frame count and
// height therefore have to change together.
const EditorImage kImageTable[] = {
    {kImgBackplane, "resources/img/backplane.png", 1, 1008, 584},
    {kImgLevelKnob49, "resources/img/knoblevel49.png", 49, 66, 3234},
    {kImgLevelKnob91, "resources/img/knoblevel91.png", 91, 66, 6006},
    {kImgFrequencyKnob, "resources/img/knobfreq101.png", 101, 64, 6464},
    {kImgSensitivityKnob, "resources/img/knobsensitivity.png", 31, 66, 2046},
    {kImgScopeBack, "resources/img/ScopeBack.png", 1, 880, 400},
    {kImgScopePlane, "resources/img/ScopePlane.png", 1, 746, 328},
    {kImgScopeFront, "resources/img/ScopeFront.png", 1, 880, 400},
    {kImgButton, "resources/img/ob_button.png", 2, 32, 64},
    {kImgScopeKnob, "resources/img/KnobScopeCntrl101.png", 101, 64, 6464},
    {kImgResetButton, "resources/img/ob_button1.png", 1, 32, 32},
    {kImgInputMode, "resources/img/inputmode.png", 3, 60, 87},
};

IFontStyle KnobStyle(int size) {
  const IArgbColour ink(255, 0, 0, 0), white(255, 255, 255, 255);
  IFontStyle style(size, &ink, "Verdana", 0, 1, 0, 0, &white, &ink);
  style.vertical = 3;
  return style;
}

}  // namespace

const EditorImage* palomet::FindEditorImage(int id) noexcept { return FindSkinImage(kImageTable, id); }
// A view of the static table: nothing is copied, and it stays valid after the call.
std::span<const EditorImage> palomet::EditorImages() noexcept { return kImageTable; }

// AddControl returns an index, and two of them are kept: gainReadoutControl and scopeControl, by
// which GuiRefreshTick and Scope find those controls again. The declarations made along the way
// also give the parameters the defaults that AddResetPreset reads, so that preset can only be
// built after this has run.
void Palomet::BuildEditor(IGraphics* graphics) {
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImageTable, id); };
  const IFontStyle cutStyle = KnobStyle(11), knobStyle = KnobStyle(13);
  auto knob = [&](int index, const IBounds& bounds, int imageId, const IFontStyle& style) {
    DeclareParameter(index);
    return graphics->AddControl(new IKnobMultiControlText(this, bounds, index, image(imageId), style));
  };
  // The two-frame button fits a parameter with the values 0 and 1; only kScopeReset passes another
  // image.
  auto toggle = [&](int index, int x, int y, int imageId = kImgButton) {
    DeclareParameter(index);
    return graphics->AddControl(new ISwitchControl(this, x, y, index, image(imageId)));
  };
  // Only the height varies: the four knobs share x = 42 and stand 88 pixels apart, from 216 down
  // to 480.
  auto viewKnob = [&](int index, int y) {
    DeclareParameter(index);
    return graphics->AddControl(new IKnobMultiControlText_New(this, 42, y, index, image(kImgScopeKnob), knobStyle,
                                                              IArgbColour(0, 0, 0, 0), true, 0, 4.0));
  };

  graphics->AddBackgroundImage(kImgBackplane, "resources/img/backplane.png");
  // kPresetDump is 39, beyond the 38 parameter slots, so a click here cannot be mistaken for a
  // parameter. ApplyParameterChange handles it before it takes the instance lock.
  graphics->AddControl(new IInvisibleClickControl(this, IBounds(424, 16, 584, 64), kPresetDump));
  graphics->AddControl(new IMyHelpMenuExt(this, IBounds(32, 0, 328, 80), kManualAddress, kChangeLogAddress));

  // The read-out of the gain applied, one frame per dB; greyed, it takes no mouse input.
  DeclareParameter(kCurrentGain);
  gainReadoutControl = graphics->AddControl(new IBitmapControl(this, 564, 15, kCurrentGain, image(kImgLevelKnob49)));
  graphics->SetParameterControlsGreyed(kCurrentGain, true);

  toggle(kAB, 692, 33);
  toggle(kSync, 772, 33);
  DeclareParameter(kAutomation);
  const ISkinImage button = image(kImgButton);
  // One button for each of the three automation values 0 to 2: the width from 853 to 949 is 96
  // pixels, room for three 32-pixel buttons in a row.
  graphics->AddControl(new IRadioButtonsControl_3(this, IBounds(853, 33, 949, 129), kAutomation, button, button, button,
                                                  IRadioButtonsControl_3::kRow, false));

  toggle(kFilterMode, 44, 121);
  knob(kLowCut, IBounds(80, 106, 136, 183), kImgFrequencyKnob, cutStyle);
  knob(kHighCut, IBounds(160, 106, 216, 183), kImgFrequencyKnob, cutStyle);
  DeclareParameter(kMode);
  // The image has three frames to match the three texts DeclareParameter gives this parameter;
  // another mode needs both a text and a frame.
  graphics->AddControl(new IMyPopupMenu(this, 245, 123, kMode, image(kImgInputMode), true, false, false));
  // These bounds are 75 pixels tall. The 66-pixel frame starts at y = 106 and the 20-pixel text
  // strip runs from 161 to 181, so the two share 11 pixels.
  knob(kTargetLevel, IBounds(316, 106, 380, 181), kImgLevelKnob91, knobStyle);
  knob(kSensitivity, IBounds(404, 106, 468, 181), kImgSensitivityKnob, knobStyle);
  knob(kPreDelay, IBounds(484, 106, 548, 181), kImgSensitivityKnob, knobStyle);
  knob(kNoiseLevel, IBounds(564, 106, 628, 181), kImgLevelKnob91, knobStyle);
  knob(kRangeMin, IBounds(644, 106, 708, 181), kImgLevelKnob49, knobStyle);
  knob(kRangeMax, IBounds(724, 106, 788, 181), kImgLevelKnob49, knobStyle);
  knob(kIdleGain, IBounds(804, 106, 868, 181), kImgLevelKnob49, knobStyle);
  knob(kVolume, IBounds(900, 106, 964, 181), kImgLevelKnob49, knobStyle);

  // The scope between its two layers.
  graphics->AddControl(new IBitmapControl(this, 120, 200, image(kImgScopeBack)));
  // The index kept here must belong to this very control, since Scope casts whatever it finds
  // there to ILoudnessScope.
  scopeControl =
      graphics->AddControl(new ILoudnessScope(this, 142, 217, image(kImgScopePlane), kScopePeriodMs, scopeHandover));
  graphics->AddControl(new IBitmapControl(this, 120, 200, image(kImgScopeFront)));

  viewKnob(kScopeXScale, 216);
  viewKnob(kScopeXOffset, 304);
  viewKnob(kScopeYScale, 392);
  viewKnob(kScopeYOffset, 480);
  toggle(kScopeInputOnOff, 928, 216);
  toggle(kScopeOutputOnOff, 928, 264);
  toggle(kScopeGainOnOff, 928, 312);
  toggle(kScopeRideOnOff, 928, 360);
  toggle(kScopePauseOnOff, 928, 528);
  // One frame: each click sends the next value, so each click resets.
  toggle(kScopeReset, 928, 480, kImgResetButton);
  toggle(kScopeScreenOn, 928, 432);
}

// Null while there is no editor or the index is still negative, so callers test the result. The
// static_cast has no check at run time and relies on BuildEditor having stored the scope's own
// index.
ILoudnessScope* Palomet::Scope() const noexcept {
  return editor && scopeControl >= 0 ? static_cast<ILoudnessScope*>(editor->GetControl(scopeControl)) : nullptr;
}

// The scope is marked for redrawing only when Fetch reports a new frame, so a tick without one
// causes no repaint here.
void Palomet::GuiRefreshTick(IBounds*) {
  ILoudnessScope* scope = Scope();
  if (scope && scope->Fetch()) scope->needsRedraw = true;
  // While the ride writes its gain, the read-out shows what it wrote (read atomically: the block
  // stores it).
  if (editor && gainReadoutControl >= 0 && int(ParameterAt(kAutomation)->LoadValue()) == kAutomationWrite) {
    // The parameter holds decibels while the control is set by its normalized position, hence the
    // conversion.
    const IParamValue* gain = ParameterAt(kCurrentGain);
    editor->SetControlValue(gainReadoutControl, gain->PlainToNormalized(gain->LoadValue()));
  }
}
