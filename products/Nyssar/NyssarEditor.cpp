// The editor: one page of 256 x 670 pixels, built once at construction: the preset bar and help
// menu, the phase meter with its correlation bar and text (and the cover shown while the display
// is off, its switch above it), then the sections with their switches and value knobs, the pan
// law, the exchange button and the eleven pan buttons around the position dial.
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Nyssar/Nyssar.h"
#include "products/Nyssar/NyssarEditorLayout.h"
#include "products/Nyssar/controls/IKnobMultiControlText_New1.h"
#include "products/Nyssar/meter/IPhaseMeter.h"
#include "products/Ulvandor/controls/IExtPresetMenu1New.h"

using namespace nyssar;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/nyssar/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/nyssar/changes";
constexpr const char* kBuildDate = "Apr 16 2020";

// The last number of an entry is the height of the whole strip, so it must equal the frame count
// times the height of one frame: the pan knob's 101 frames of 161 pixels make 16261, the pan law's
// 6 frames of 22 make 132.
const SkinImageEntry kImages[] = {
    {kImgBackground, "resources/img/bg.png", 1, 256, 670},
    {kImgPrevious, "resources/img/button_previous.png", 2, 20, 40},
    {kImgNext, "resources/img/button_next.png", 2, 20, 40},
    {kImgPanKnob, "resources/img/knob_pan.png", 101, 140, 16261},
    {kImgExchange, "resources/img/exchangebutton.png", 2, 52, 44},
    {kImgPanLaw, "resources/img/lawbutton.png", 6, 56, 132},
    {kImgOnOff, "resources/img/onoff.png", 2, 16, 32},
    {kImgPanButton, "resources/img/smallled_pan.png", 2, 10, 20},
    {kImgMono2StereoKnob, "resources/img/knob_mono2stereo.png", 101, 150, 3232},
    {kImgStereoWidthKnob, "resources/img/knob_stereowidth.png", 101, 150, 3232},
    {kImgPanSpeedKnob, "resources/img/knob_panspeed.png", 101, 84, 2222},
    {kImgCorrelationBar, "resources/img/cormeter1.png", 101, 202, 1414},
    {kImgCorrelationScale, "resources/img/cormeter_bg.png", 1, 202, 14},
    {kImgSlider, "resources/img/silder_bar.png", 101, 100, 1818},
    {kImgDisplayOff, "resources/img/dispoff.png", 1, 256, 137},
};

IFontStyle Style(int size, const char* colour, int weight, int align, int vertical) {
  const IArgbColour c = ColourFromHexText(colour, 255);
  IFontStyle style(size, &c, "Verdana", weight, align, 0, 3);
  style.vertical = vertical;
  return style;
}

}  // namespace

std::span<const SkinImageEntry> nyssar::EditorImages() noexcept { return kImages; }

// Runs once, from the constructor, after the parameters are declared and the presets set up: the
// controls bind to parameters by index, and the preset menu is handed the factory preset count and
// the default record. The order of the calls is the stacking order, later controls lying over
// earlier ones. Without graphics it returns at once and the four control indexes stay at -1.
void Nyssar::BuildEditorLayout(IGraphics* graphics) {
  if (!graphics) return;
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImages, id); };
  const IFontStyle preset = Style(15, "#c5c6c7", 0, 1, 3), knobText = Style(13, "#c5c6c7", 0, 1, 0),
                   panText = Style(20, "#c5c6c7", 0, 1, 0), correlation = Style(12, "#949a88", 1, 0, 3);
  const IArgbColour panel = ColourFromHexText("#13161a", 255);
  auto add = [graphics](IControl* control) { return graphics->AddControl(control); };
  auto toggle = [&](int x, int y, int index) { add(new ISwitchControl(this, x, y, index, image(kImgOnOff))); };
  // A section's value stays in reach while the section is off and greyed: moving it switches
  // the section on.
  auto sectionValue = [&](IControl* control) {
    // UpdateControlStates greys these controls while their section is off. The flag keeps them
    // movable, and the move then reaches ApplyParameter, where SwitchModeOnDuringGesture enters
    // the mode as on.
    control->usableWhenGreyed = true;
    add(control);
  };
  auto valueKnob = [&](int x, int y, int index, int id, int32_t direction) {
    auto* control = new IKnobMultiControlText_New1(this, x, y, index, image(id), knobText, panel, direction);
    // Pan speed is added without the flag because its case in ApplyParameter switches no section
    // on: moving it while pan is off would change the value and leave the section off.
    if (index == kPanSpeed)
      add(control);
    else
      sectionValue(control);
  };

  // The value knobs' texts show while the pointer is over them.
  graphics->hoverHandling = true;
  graphics->AddBackgroundPanel(panel);
  add(new IBitmapControl(this, 0, 0, -1, image(kImgBackground)));
  auto* help = new IMyHelpMenuExt(this, IBounds(160, 0, 256, 32), kManualAddress, kChangeLogAddress, -1);
  help->buildDate.Set(kBuildDate);
  add(help);
  // The name field runs from x 31 to 225, between the two 20-pixel arrows at 10 and 226. Of the
  // two commands, the rebuild runs under the instance lock in ApplyCommand, while the save is
  // taken out before the lock because it asks the user first.
  add(new IExtPresetMenu1New(this, IBounds(10, 43, 246, 63), IBounds(31, 43, 225, 63), preset, 10, 43,
                             image(kImgPrevious), 226, 43, image(kImgNext), kCommandRebuildPresetList,
                             kCommandSaveDefaultPreset, FactoryPresetCount(), ProductFolder(), "tps", "tps", 20,
                             DefaultRecord(), 0));
  toggle(229, 242, kMono2Stereo_offon);
  valueKnob(64, 234, kMono2StereoStrength_pct, kImgMono2StereoKnob, 0);
  toggle(229, 297, kStereoWidth_offon);
  valueKnob(64, 289, kStereoWidthStrength_pct, kImgStereoWidthKnob, 0);
  toggle(229, 377, kPan_offon);
  sectionValue(new IKnobMultiControlText_New(this, 56, 387, kPanPosition_pct, image(kImgPanKnob), panText, panel,
                                             true, 0, IKnobMultiControlText_New1::kGearing));
  // Button k sends kCommandPanCentre + k, and ApplyCommand uses the same offset k to index
  // kPanButtonPositions. The places, the commands and the positions must therefore stay in one
  // order, and a code beyond kCommandLastPanButton would do nothing.
  for (int k = 0; k < int(std::size(kPanButtonPlaces)); ++k)
    add(new IClickControl(this, kPanButtonPlaces[k][0], kPanButtonPlaces[k][1], kCommandPanCentre + k,
                          image(kImgPanButton)));
  // The strip holds six frames, as many as DeclareParameters gives the law names; a further law
  // needs a frame as well.
  add(new IMyPopupMenu(this, 41, 340, kPanLaw, image(kImgPanLaw), true, false, false));
  // ApplyCommand negates the pan position on this press, so 30 % becomes -30 %.
  add(new IClickControl(this, 103, 340, kCommandMirrorPan, image(kImgExchange)));
  valueKnob(161, 340, kPanSpeed, kImgPanSpeedKnob, 1);
  toggle(107, 551, kSpectralPan_offon);
  valueKnob(23, 584, kSpectralPanXOverFreq_hz, kImgSlider, 1);
  toggle(229, 551, kBassFocus_offon);
  valueKnob(145, 584, kBassFocusXOverFreq_hz, kImgSlider, 1);
  // The index is kept because the editor's tick and ShowDisplayState reach the meter through it.
  // PhaseMeter() casts whatever control stands at this index to IPhaseMeter without a check, so
  // nothing else may be stored here. The meter gets the address of the member phasePoints, which
  // the output frames go through.
  phaseMeterControl = add(new IPhaseMeter(this, IBounds(16, 80, 240, 176), kZoomLevel, kUpdateSpeed_pct,
                                          ColourFromHexText("#566069", 255), ColourFromHexText("#cbcccd", 255),
                                          ColourFromHexText("#eedb0a", 255), ColourFromHexText("#ea8520", 255),
                                          &phasePoints));
  add(new IBitmapControl(this, 27, 193, -1, image(kImgCorrelationScale)));
  // Lies exactly over its scale, both 202 by 14 pixels. The tick maps the correlation from -1..1
  // to 0..1, so a correlation of 0 sets the bar to 0.5.
  correlationBarControl = add(new IBitmapControl(this, 27, 193, -1, image(kImgCorrelationBar)));
  correlationTextControl = add(new ITextControl(this, IBounds(113, 173, 143, 185), correlation, "C:+0.0"));
  // At 137 pixels high from y 80 the cover reaches y 217, over the meter, the correlation text and
  // the bar, which ends at 207. ShowDisplayState hides it while the display is on.
  displayOffControl = add(new IBitmapControl(this, 0, 80, -1, image(kImgDisplayOff)));
  // After the cover, so that it stays in sight and takes clicks while the display is off.
  toggle(11, 89, kDisplay_offon);
}
