// The editor: one skin of 548 x 520 pixels, built once at construction. The background takes
// the command keys while the keyboard control is on; the mutes and solos, the monitor buttons
// and the crossover knobs send their values through the plug-in core like every control.
#include <iterator>

#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/IParameterButtonExtStepped.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IMyHelpMenuExtTiverin.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Tiverin/Tiverin.h"
#include "products/Tiverin/TiverinEditorLayout.h"
#include "products/Tiverin/controls/IBitmapControlKeyCommand.h"
#include "products/Tiverin/controls/ICustomRadioButtonsControl_4.h"
#include "products/Tiverin/controls/IKnobMultiControlTextSpecial.h"

using namespace tiverin;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/tiverin/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/tiverin/changes";

// Each row gives identifier, file, frame count, then width and height of the whole strip, so one
// frame is the height divided by the count: 10100 over 101 frames makes the volume knob 100 pixels
// high, 132 over 2 makes the bypass button 66. A picture with other frames needs its row changed
// too. The menu images have one frame per choice of their parameter: 6 modes, 2 slopes, 5 routes.
const SkinImageEntry kImages[] = {
    {kImgBackground, "resources/img/background.png", 1, 548, 520},
    {kImgDim, "resources/img/dim.png", 2, 70, 124},
    {kImgVolumeKnob, "resources/img/knob_vol.png", 101, 100, 10100},
    {kImgProcessingMode, "resources/img/chmode.png", 6, 106, 156},
    {kImgSlopes, "resources/img/slopes.png", 2, 106, 52},
    {kImgLFMute, "resources/img/lfmute.png", 2, 88, 176},
    {kImgLFMute + 1, "resources/img/lmfmute.png", 2, 88, 176},
    {kImgLFMute + 2, "resources/img/mfmute.png", 2, 88, 176},
    {kImgLFMute + 3, "resources/img/hmfmute.png", 2, 88, 176},
    {kImgLFMute + 4, "resources/img/hfmute.png", 2, 88, 176},
    {kImgLFSolo, "resources/img/lfsolo.png", 2, 88, 176},
    {kImgLFSolo + 1, "resources/img/lmfsolo.png", 2, 88, 176},
    {kImgLFSolo + 2, "resources/img/mfsolo.png", 2, 88, 176},
    {kImgLFSolo + 3, "resources/img/hmfsolo.png", 2, 88, 176},
    {kImgLFSolo + 4, "resources/img/hfsolo.png", 2, 88, 176},
    {kImgMonitorL, "resources/img/L.png", 2, 52, 104},
    {kImgMonitorR, "resources/img/R.png", 2, 52, 104},
    {kImgMonitorM, "resources/img/M.png", 2, 52, 104},
    {kImgMonitorS, "resources/img/S.png", 2, 52, 104},
    {kImgCrossoverKnob1, "resources/img/knob_xover1.png", 101, 60, 6060},
    {kImgCrossoverKnob1 + 1, "resources/img/knob_xover2.png", 101, 60, 6060},
    {kImgCrossoverKnob1 + 2, "resources/img/knob_xover3.png", 101, 60, 6060},
    {kImgCrossoverKnob1 + 3, "resources/img/knob_xover4.png", 101, 60, 6060},
    {kImgBypass, "resources/img/bypass.png", 2, 41, 132},
    {kImgMonitorCenter, "resources/img/monitorcenter.png", 2, 105, 36},
    {kImgRoute, "resources/img/chbutton.png", 5, 52, 70},
};

// The size sets more than the letters: the crossover knobs also take it as the height of their
// text strip.
IFontStyle Style(int size, const IArgbColour& colour) {
  IFontStyle style(size, &colour, "Verdana", 0, 1);
  style.vertical = 3;
  return style;
}

}  // namespace

std::span<const SkinImageEntry> tiverin::EditorImages() noexcept { return kImages; }

// The cast is unchecked and holds because keyCommandControl is the index AddControl returned for
// this very control in BuildEditorLayout. Without an editor the result is null, which the
// parameter-change code tests for.
IBitmapControlKeyCommand* Tiverin::KeyCommandControl() const noexcept {
  return editor ? static_cast<IBitmapControlKeyCommand*>(editor->GetControl(keyCommandControl)) : nullptr;
}

void Tiverin::BuildEditorLayout(IGraphics* graphics) {
  if (!graphics) return;
  const IArgbColour text(255, 226, 229, 233), valueBox(191, 36, 36, 36);
  const IFontStyle value16 = Style(16, text), value14 = Style(14, text);
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImages, id); };
  auto toggle = [&](int x, int y, int index, int id) {
    graphics->AddControl(new ISwitchControl(this, x, y, index, image(id)));
  };
  auto menu = [&](int x, int y, int index, int id) {
    graphics->AddControl(new IMyPopupMenu(this, x, y, index, image(id)));
  };
  // The knobs' texts show while the pointer is over them.
  graphics->hoverHandling = true;

  // The index is stored before SetKeyFocus because KeyCommandControl looks the control up by it,
  // through the editor member and not the graphics argument. The command code, 31, lies beyond the
  // parameter indices 0 to 28, which lets ApplyParameterChange tell a key press from a parameter.
  keyCommandControl =
      graphics->AddControl(new IBitmapControlKeyCommand(this, 0, 0, image(kImgBackground), kCodeKeyCommand));
  graphics->SetKeyFocus(KeyCommandControl());
  // The menu is given the index of the keyboard switch; a change of that parameter reaches the
  // background through ApplyParameter, which calls SetEnabled.
  graphics->AddControl(
      new IMyHelpMenuExtTiverin(this, IBounds(34, 28, 98, 92), kManualAddress, kChangeLogAddress, kEnableKeyboard));
  toggle(461, 28, kByPass, kImgBypass);
  toggle(424, 373, kDimOffOn, kImgDim);
  graphics->AddControl(
      new IParameterButtonExtStepped(this, IBounds(430, 445, 488, 465), kDimVal, value16, 0, 4.0, -1, 1.0, 0.1, 6.0));
  graphics->AddControl(new IKnobMultiControlText_Stepped(this, 300, 373, kOutputVolume, image(kImgVolumeKnob),
                                                         value16, valueBox, 4.0, 0.5, 0.5, 3.0));
  menu(47, 377, kProcessingMode, kImgProcessingMode);
  menu(47, 437, kFilterSlope, kImgSlopes);
  // The sums need parameters and image identifiers to run band by band without gaps: k = 2 gives x
  // = 229, parameter 9 and image 110. Columns are 93 pixels apart and the images 88 wide, leaving
  // 5 between them.
  for (int k = 0; k < kBands; ++k) toggle(43 + 93 * k, 132, kLFMute + k, kImgLFMute + k);
  for (int k = 0; k < kBands; ++k) toggle(43 + 93 * k, 230, kLFSolo + k, kImgLFSolo + k);
  for (int k = 0; k < kBands; ++k) menu(57 + 94 * k, 325, kChRoute1 + k, kImgRoute);
  toggle(179, 349, kMonitorCenter, kImgMonitorCenter);
  // The order must be that of the "Monitor Mode" values 1 to 4: button i sends (i + 1) / 4, so M
  // at i = 2 sends 0.75, which is value 3, "Mid/Sum".
  const ICustomRadioButtonsControl_4::Button monitors[] = {
      {image(kImgMonitorL), IBounds(179, 371, 231, 423)},
      {image(kImgMonitorR), IBounds(232, 371, 284, 423)},
      {image(kImgMonitorM), IBounds(179, 424, 231, 476)},
      {image(kImgMonitorS), IBounds(232, 424, 284, 476)},
  };
  // The bounds enclose all four buttons. The list can be a local array because the constructor
  // copies it.
  graphics->AddControl(new ICustomRadioButtonsControl_4(this, IBounds(179, 371, 284, 476), kMonitorMode, monitors));
  for (int k = 0; k < 4; ++k) {
    // Knob k is centred over the gap between the columns of bands k and k + 1, which it divides:
    // for k = 0 the centre is 134 and the gap runs from 131 to 136. Of its 88 pixels of height the
    // image takes 28 to 88 and the text 102 to 116.
    const int left = 104 + 93 * k;
    graphics->AddControl(new IKnobMultiControlTextSpecial(this, IBounds(left, 28, left + 60, 116), kXOver1Freq + k,
                                                          image(kImgCrossoverKnob1 + k), value14, false,
                                                          IKnobMultiControlTextSpecial::kTextAlways, false, false));
  }
}
