// The editor: one fixed skin of 692 x 684 pixels, built once at construction, and what its
// refresh tick shows of the audio thread's meter read-outs and of the routing switch.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IFaderControlText.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/IRadioButtonsControl_4.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Stalvik/Stalvik.h"
#include "products/Stalvik/StalvikEditorLayout.h"

using namespace stalvik;

namespace {

// Puts the skin together once and then keeps its meters moving. BuildEditorLayout finds each
// picture by identifier in one table, adds the controls from back to front and ties each to a
// parameter index, or to -1 when no parameter drives it. The indexes AddControl returns for the
// needles, lamps and peak text are kept in members. GuiRefreshTick uses them to write the readings
// the audio thread publishes through meterHandover, so the layout has to be built before a tick
// can reach those controls.
constexpr const char* kManualAddress = "https://www.quenfield.com/stalvik/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/stalvik/changes";
constexpr int kMaxPresetNameLength = 31;

// Each row gives identifier, file, number of frames, width and height, the height being that of
// the whole vertical strip. The large black knob has 101 frames in 6464 pixels, so 64 each; a
// needle has 201 in 16080, so 80 each. A new picture with the wrong frame count would be cut at
// the wrong places.
const EditorImage kImages[] = {
    {kImgBackground, "resources/img/bg.png", 1, 692, 684},
    {kImgHfType, "resources/img/bellshelf.png", 2, 40, 36},
    {kImgButton, "resources/img/button1.png", 2, 56, 40},
    {kImgLed, "resources/img/buttonled.png", 2, 14, 28},
    {kImgVuButton, "resources/img/buttonVU.png", 2, 44, 44},
    {kImgLamp, "resources/img/cliplamp.png", 2, 12, 24},
    {kImgFader, "resources/img/fader.png", 1, 36, 22},
    {kImgLpSlope, "resources/img/HPslope.png", 2, 40, 36},
    {kImgKnobBigBlack, "resources/img/knobbigblack.png", 101, 64, 6464},
    {kImgKnobBigGrey, "resources/img/knobbiggrey.png", 101, 64, 6464},
    {kImgKnobBlue, "resources/img/knobblue.png", 101, 52, 5252},
    {kImgKnobGrey, "resources/img/knobgrey.png", 101, 48, 4848},
    {kImgKnobRed, "resources/img/knobred.png", 101, 56, 5656},
    {kImgHpSlope, "resources/img/LPslope.png", 2, 40, 36},
    {kImgOs, "resources/img/os.png", 2, 48, 44},
    {kImgPhase, "resources/img/pol.png", 2, 48, 44},
    {kImgSwitch, "resources/img/switch.png", 2, 40, 40},
    {kImgVuBase, "resources/img/VUbase.png", 1, 205, 130},
    {kImgVuGlass, "resources/img/VUglass.png", 1, 205, 130},
    {kImgVuNeedle, "resources/img/VUneedle.png", 201, 205, 16080},
    {kImgLfType, "resources/img/bellshelf1.png", 2, 40, 36},
    {kImgVuPeakNeedle, "resources/img/VUneedle1.png", 201, 205, 16080},
    {kImgSaturationSwitch, "resources/img/switch1.png", 2, 48, 44},
    {kImgPresets, "resources/img/button_presets.png", 2, 26, 46},
    {kImgPrevious, "resources/img/button_previous.png", 2, 24, 46},
    {kImgNext, "resources/img/button_next.png", 2, 23, 46},
    {kImgAnalogSwitch, "resources/img/switch2.png", 2, 48, 44},
    {kImgRoutingMenu, "resources/img/routing_menu.png", 6, 64, 144},
    {kImgRoutingLed, "resources/img/buttonled.png", 2, 14, 28},
    {kImgGateMode, "resources/img/gate_exp.png", 2, 44, 36},
};


IFontStyle Style(int size, const IArgbColour& colour, int weight, int align) {
  IFontStyle style(size, &colour, "Verdana", weight, align);
  style.vertical = 3;
  return style;
}

}  // namespace

const EditorImage* stalvik::FindEditorImage(int id) noexcept { return FindSkinImage(kImages, id); }

// The constructor calls this after the parameters are declared and the presets set up, since the
// controls refer to both. With no graphics nothing is added and the meter control indexes stay at
// -1.
void Stalvik::BuildEditorLayout(IGraphics* graphics) {
  if (!graphics) return;
  const IArgbColour valueBackground(191, 36, 36, 36), white(255, 235, 236, 238), gold(255, 226, 193, 112);
  const IFontStyle value = Style(13, white, 0, 1), presetName = Style(20, gold, 0, 1), peak = Style(12, white, 1, 1);
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImages, id); };
  // For frequencies, times, Q, ratio, mix and saturation; the settings in decibels use the stepped
  // knob below, apart from the output fader. Both lambdas return the new control's index.
  auto knob = [&](int x, int y, int index, int id, const char* tooltip) {
    return graphics->AddControl(
        new IKnobMultiControlText_New(this, x, y, index, image(id), value, valueBackground, true, 0, 4.0), tooltip);
  };
  auto stepped = [&](int x, int y, int index, int id, const char* tooltip) {
    return graphics->AddControl(new IKnobMultiControlText_Stepped(this, x, y, index, image(id), value, valueBackground,
                                                                  true, 0, 4.0, -1, 1.0, 0.1, 3.0),
                                tooltip);
  };
  // Every picture used with this has two frames, one for each state of the switch.
  auto toggle = [&](int x, int y, int index, int id, const char* tooltip) {
    return graphics->AddControl(new ISwitchControl(this, x, y, index, image(id)), tooltip);
  };

  // Added first because later controls are drawn over earlier ones; anything placed before it
  // would be hidden by the full-size background.
  graphics->AddControl(new IBitmapControl(this, 0, 0, -1, image(kImgBackground)));
  graphics->AddControl(new IMyHelpMenuExt(this, IBounds(0, 0, 144, 32), kManualAddress, kChangeLogAddress, -1), "Info");
  // The factory preset count and the default record are read here, once, which is why the
  // constructor runs SetUpProductPresets before the layout.
  graphics->AddControl(
      new IExtPresetMenuNew(this, IResizeLayout::FromBounds(IBounds(229, 5, 492, 28)), 229, 5, image(kImgPresets),
                            IBounds(257, 5, 436, 28), presetName, 441, 5, image(kImgPrevious), 469, 5, image(kImgNext),
                            kCodeRebuildPresetList, kCodeSaveDefaultPreset, FactoryPresetCount(),
                            ProductDataFolder().Get(), "tps", "tps", kMaxPresetNameLength, DefaultRecord()),
      "Preset menu");

  // Global.
  toggle(274, 630, kos_mode, kImgOs, "Oversampling: 2x reduces aliasing of the saturation and compressor");
  toggle(202, 75, kBypass, kImgButton, "Bypass");
  toggle(329, 630, kPhase, kImgPhase, "Phase invert");
  stepped(520, 181, kInVolume, kImgKnobBigBlack, "Input volume");
  graphics->AddControl(
      new IFaderControlText(this, 527, 290, 388, 3, 0, kOutVolume, image(kImgFader), value, false, false, true),
      "Output volume");
  toggle(436, 630, kAnalogoffon, kImgAnalogSwitch, "Analog: adds the noise floor of an analog console");

  // Gate.
  toggle(501, 39, kGate_offon, kImgLed, "Gate on/off");
  stepped(286, 67, kGate_thres, kImgKnobBlue, "Gate threshold");
  knob(367, 67, kGate_attack, kImgKnobBlue, "Gate attack");
  knob(447, 67, kGate_hold, kImgKnobBlue, "Gate hold");
  knob(528, 67, kGate_release, kImgKnobBlue, "Gate release");
  stepped(609, 67, kGate_range, kImgKnobBlue, "Gate range: how far the gate or expander closes");
  toggle(413, 42, kGate_rangemode, kImgGateMode, "Gate mode: gate or expander");
  // No parameter drives this lamp: the gate's state reaches it only through the refresh tick, so
  // its index has to be kept.
  gateLampControl = graphics->AddControl(new IBitmapControl(this, 347, 39, -1, image(kImgLamp)), "Gate closed");

  // Equaliser.
  toggle(202, 497, kAllEQ_offon, kImgButton, "Equaliser on/off");
  toggle(166, 41, kFilterHF_offon, kImgLed, "HF band on/off");
  toggle(65, 41, kFilterHF_type, kImgHfType, "HF band: shelf or bell");
  knob(20, 65, kFilterHF_freq, kImgKnobRed, "HF frequency");
  stepped(99, 55, kFilterHF_gain, kImgKnobBigGrey, "HF gain");
  // Rows follow the loop below (HMF, MF, LMF) and columns follow the order of each band's four
  // parameters.
  static constexpr const char* kBellNames[3][4] = {
      {"HMF band on/off", "HMF frequency", "HMF gain", "HMF Q"},
      {"MF band on/off", "MF frequency", "MF gain", "MF Q"},
      {"LMF band on/off", "LMF frequency", "LMF gain", "LMF Q"}};
  for (int k = 0; k < 3; ++k) {
    // The three bells sit 105 pixels apart and take four consecutive parameters each: on/off,
    // frequency, gain, Q. For LMF, k = 2 gives first = kFilterHMF_offon + 8 and dy = 210, so its
    // LED is at y = 356. Reordering these parameters would silently tie knobs to the wrong
    // settings.
    const int first = kFilterHMF_offon + 4 * k, dy = 105 * k;
    toggle(235, 146 + dy, first, kImgLed, kBellNames[k][0]);
    knob(20, 169 + dy, first + 1, kImgKnobRed, kBellNames[k][1]);
    stepped(99, 159 + dy, first + 2, kImgKnobBigGrey, kBellNames[k][2]);
    knob(189, 170 + dy, first + 3, kImgKnobGrey, kBellNames[k][3]);
  }
  toggle(166, 460, kFilterLF_offon, kImgLed, "LF band on/off");
  toggle(65, 461, kFilterLF_type, kImgLfType, "LF band: shelf or bell");
  knob(20, 484, kFilterLF_freq, kImgKnobRed, "LF frequency");
  stepped(99, 474, kFilterLF_gain, kImgKnobBigGrey, "LF gain");
  toggle(6, 643, kFilterHP_offon, kImgLed, "High-pass on/off");
  knob(30, 594, kFilterHP_freq, kImgKnobBlue, "High-pass frequency");
  toggle(8, 567, kFilterHP_slope, kImgHpSlope, "High-pass slope: 6 or 12 dB per octave");
  toggle(166, 643, kFilterLP_offon, kImgLed, "Low-pass on/off");
  knob(111, 594, kFilterLP_freq, kImgKnobBlue, "Low-pass frequency");
  toggle(146, 567, kFilterLP_slope, kImgLpSlope, "Low-pass slope: 6 or 12 dB per octave");

  // Compressor.
  toggle(304, 328, kComp_offon, kImgLed, "Compressor on/off");
  toggle(309, 364, kComp_prepost, kImgSwitch, "Compressor before or after the equaliser");
  toggle(429, 364, kComp_softhard, kImgSwitch, "Compressor knee: soft or hard");
  stepped(351, 398, kComp_thres, kImgKnobBigGrey, "Compressor threshold");
  knob(285, 544, kComp_attack, kImgKnobGrey, "Compressor attack");
  knob(354, 544, kComp_release, kImgKnobGrey, "Compressor release");
  knob(425, 544, kComp_ratio, kImgKnobGrey, "Compressor ratio");
  stepped(285, 447, kComp_makeupgain, kImgKnobBlue, "Compressor make-up gain");
  knob(425, 447, kComp_mix, kImgKnobBlue, "Compressor mix: dry at 0%, compressed at 100%");

  // Saturation.
  knob(201, 570, kSat_val, kImgKnobRed, "Saturation");
  toggle(385, 630, kSatMode, kImgSaturationSwitch, "Saturation before or after the equaliser");

  // Routing.
  toggle(635, 154, kRoutingOffOn, kImgRoutingLed, "Routing: the modules in the order of the six slots");
  // Relies on the slot parameters being consecutive from kRoutingPos0. The menus are 60 pixels
  // apart, from y = 271 for the first slot to 571 for the sixth.
  for (int k = 0; k < kSlots; ++k)
    graphics->AddControl(new IMyPopupMenu(this, 623, 271 + 60 * k, kRoutingPos0 + k, image(kImgRoutingMenu)),
                         "Module of this slot");

  // The VU meter, bottom layer first.
  const ISkinImage vuButton = image(kImgVuButton);
  graphics->AddControl(new IRadioButtonsControl_4(this, IBounds(298, 291, 490, 331), kVUMeter_mode, vuButton, vuButton,
                                                  vuButton, vuButton),
                       "VU meter: input, output, gain reduction or gate");
  // The order of the next additions is the stacking order: dial, peak text, peak needle, VU
  // needle, over lamp, and the glass last so that it covers them all. The dial, both needles and
  // the glass share one origin because their pictures are drawn to line up there.
  graphics->AddControl(new IBitmapControl(this, 285, 158, -1, image(kImgVuBase)));
  peakTextControl =
      graphics->AddControl(new ITextControlExt(this, IBounds(304, 256, 340, 268), peak, "-144.0"), "Peak");
  peakNeedleControl = graphics->AddControl(new IBitmapControl(this, 285, 158, -1, image(kImgVuPeakNeedle)));
  vuNeedleControl = graphics->AddControl(new IBitmapControl(this, 285, 158, -1, image(kImgVuNeedle)));
  overLampControl = graphics->AddControl(new IBitmapControl(this, 451, 256, -1, image(kImgLamp)), "Over");
  graphics->SetControlValue(overLampControl, 0);
  graphics->AddControl(new IBitmapControl(this, 285, 158, -1, image(kImgVuGlass)));
}

void Stalvik::GuiRefreshTick(IBounds*) {
  if (!editor) return;
  // Compared before the meter hand-over, whose early return would otherwise delay the greying
  // until a new reading came. Relaxed order is enough, as the flag is a single value that guards
  // no other data.
  if (routingForControls.load(std::memory_order_relaxed) != routingGreyed) UpdateRoutingControls();
  // Readings come every 25 ms of audio, 40 a second, while the editor is set to 60 frames a
  // second, so some ticks have nothing to fetch and leave the controls as they are.
  if (!meterHandover.Fetch()) return;
  const StalvikMeterReadings& r = meterHandover.Current();
  editor->SetControlValue(vuNeedleControl, r.vuNeedle);
  editor->SetControlValue(peakNeedleControl, r.peakNeedle);
  editor->SetControlValue(overLampControl, r.over ? 1 : 0);
  editor->SetControlValue(gateLampControl, r.gateClosed ? 1 : 0);
  char text[32];
  // -144 is the floor and also the default reading, so an idle meter shows "-INF" and not a
  // number. Above it one decimal is kept: -18.04 reads "-18.0".
  if (r.peakDb <= -144)
    std::snprintf(text, sizeof text, "-INF");
  else
    std::snprintf(text, sizeof text, "%.1lf", r.peakDb);
  // The cast holds because peakTextControl is the index AddControl gave for the ITextControlExt;
  // pointing that member at another kind of control would make it invalid.
  auto* readout = static_cast<ITextControlExt*>(editor->GetControl(peakTextControl));
  // The text is set only when it differs: peaks of -12.31 and -12.34 both read "-12.3", so the
  // second causes no update.
  if (readout && std::strcmp(readout->text.Get(), text) != 0) readout->SetText(text);
}
