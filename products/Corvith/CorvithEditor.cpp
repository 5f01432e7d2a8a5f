// The editor: one fixed skin of 664 x 462 pixels, built once at construction: the preset bar,
// monitor and oversampling, the band and detector filters, the compressor's settings, the
// threshold fader, the meters with their read-outs and clip lamps, and the two scopes in three
// layers each (screen, drawing, bezel).
#include <iterator>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IParameterButton.h"
#include "framework/graphics/controls/IRadioButtonsControl_4.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Corvith/Corvith.h"
#include "products/Corvith/CorvithEditorLayout.h"
#include "products/Corvith/controls/IFaderControlText_Mod.h"
#include "products/Corvith/controls/IScope1.h"
#include "products/Corvith/controls/IScope2.h"

using namespace corvith;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/corvith/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/corvith/changes";
constexpr int kMaxPresetNameLength = 31;

// The columns are identifier, file, frame count, width and height, where the height is that of the
// whole stored image. Dividing it by the frame count gives one drawn frame: the level meter's 5200
// over 25 and the gain meter's 4368 over 21 both come to 208 pixels, which is why the two kinds
// line up side by side. An image replaced by one with another frame count or size needs its row
// changed with it.
const SkinImageEntry kImages[] = {
    {kImgBackground, "resources/img/background.png", 1, 664, 462},
    {kImgSwitch, "resources/img/ob_button_small.png", 2, 28, 48},
    {kImgMakeUpButton, "resources/img/ob_button1_small.png", 2, 32, 44},
    {kImgChannelMode, "resources/img/selector_channel.png", 6, 52, 144},
    {kImgMonitor, "resources/img/selector_listen.png", 6, 68, 168},
    {kImgSlope, "resources/img/selector_slope.png", 8, 60, 192},
    {kImgGainMeter, "resources/img/gr_meter_0-60db.png", 21, 38, 4368},
    {kImgLevelMeter, "resources/img/led_meter_12-60db.png", 25, 38, 5200},
    {kImgThresholdHandle, "resources/img/slider_12-60db_act.png", 1, 40, 12},
    {kImgThresholdTrack, "resources/img/slider_12-60db_base.png", 1, 38, 228},
    {kImgOversampling1, "resources/img/ob_button_os1_small.png", 2, 24, 52},
    {kImgOversampling1 + 1, "resources/img/ob_button_os2_small.png", 2, 24, 52},
    {kImgOversampling1 + 2, "resources/img/ob_button_os4_small.png", 2, 24, 52},
    {kImgOversampling8, "resources/img/ob_button_os8_small.png", 2, 24, 52},
    {kImgTransferBottom, "resources/img/scope1_bot.png", 1, 160, 160},
    {kImgTransferDraw, "resources/img/scope1_draw.png", 1, 152, 152},
    {kImgTransferTop, "resources/img/scope1_top.png", 1, 160, 160},
    {kImgStepBottom, "resources/img/scope2_bot.png", 1, 160, 80},
    {kImgStepDraw, "resources/img/scope2_draw.png", 1, 152, 70},
    {kImgStepTop, "resources/img/scope2_top.png", 1, 160, 80},
    {kImgClipLamp, "resources/img/led_small.png", 2, 8, 16},
    {kImgValueField, "resources/img/simple_parameter.png", 1, 68, 24},
    {kImgSmallValueField, "resources/img/simple_parameter_small.png", 1, 52, 22},
    {kImgDetectorSource, "resources/img/selector_det_in.png", 2, 60, 48},
    {kImgCompType, "resources/img/selector_cl.png", 2, 70, 52},
    {kImgDetection, "resources/img/selector_peaksel.png", 3, 70, 78},
    {kImgGainStage, "resources/img/selector_gainsel.png", 3, 70, 78},
    {kImgPresets, "resources/img/button_presets.png", 2, 26, 52},
    {kImgPrevious, "resources/img/button_previous.png", 2, 26, 52},
    {kImgNext, "resources/img/button_next.png", 2, 26, 52},
};

IFontStyle Style(int size, const IArgbColour& colour) {
  IFontStyle style(size, &colour, "Verdana", 0, 1);
  style.vertical = 3;
  return style;
}

}  // namespace

// The span views the table above, which has static storage, so it stays valid for as long as the
// plug-in is loaded, and a caller neither frees nor copies it.
std::span<const SkinImageEntry> corvith::EditorImages() noexcept { return kImages; }

// Controls are layered in the order they are added, so the background comes first and whatever
// lies over something else comes after it. The indices kept in meterControls and the two scope
// pointers are the only links GuiRefreshTick has to what is built here; the other controls work
// through the parameter index or command code they are given.
void Corvith::BuildEditorLayout(IGraphics* graphics) {
  // Without graphics nothing is added, and the scope pointers stay null, which the refresh code
  // tests before using them.
  if (!graphics) return;
  const IArgbColour white(255, 255, 255, 255), grey(255, 190, 190, 190);
  const IFontStyle value = Style(13, white), smallValue = Style(12, white), readout = Style(10, white);
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImages, id); };
  // Passes on the index the editor gave the control. A negative index means the control was not
  // taken and is already deleted, so a pointer kept to it must be dropped.
  auto add = [graphics](IControl* control, const char* tooltip = nullptr) {
    return graphics->AddControl(control, tooltip);
  };
  auto menu = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new IMyPopupMenu(this, x, y, index, image(id)), tooltip);
  };
  auto toggle = [&](int x, int y, int index, const char* tooltip) {
    return add(new ISwitchControl(this, x, y, index, image(kImgSwitch)), tooltip);
  };
  // A value button as wide and high as its field, which the background draws.
  auto field = [&](int x, int y, int index, bool small, const char* tooltip) {
    // The entry is used at once for the button's size, so both field images have to stay in
    // kImages. With the small one, 52 by 22, a field at 129, 152 reaches to 181, 174, four pixels
    // short of its neighbour at 185. The full height serves as the button's height only because
    // these images have a single frame.
    const SkinImageEntry* f = FindSkinImage(kImages, small ? kImgSmallValueField : kImgValueField);
    return add(new IParameterButton(this, IBounds(x, y, x + f->width, y + f->height), index, small ? smallValue : value,
                                    0, 4.0),
               tooltip);
  };

  add(new IBitmapControl(this, 0, 0, -1, image(kImgBackground)));
  // The outer bounds, 200 to 446 by 57 to 83, just enclose the three buttons, whose frames are 26
  // by 26: the last starts at 420 and ends at 446. Moving a button means changing these bounds
  // too.
  add(new IExtPresetMenuNew(this, IResizeLayout::FromBounds(IBounds(200, 57, 446, 83)), 200, 57, image(kImgPresets),
                            IBounds(230, 58, 389, 80), Style(14, grey), 393, 57, image(kImgPrevious), 420, 57,
                            image(kImgNext), kCommandRebuildPresetList, kCommandSaveDefaultPreset, FactoryPresetCount(),
                            ProductDataFolder().Get(), "tps fxp", "tps", kMaxPresetNameLength, DefaultRecord()),
      "Preset menu");
  add(new IMyHelpMenuExt(this, IBounds(24, 32, 192, 96), kManualAddress, kChangeLogAddress, -1), "Info");
  menu(462, 55, klisten_mode, kImgMonitor, "Monitor: what the output plays");
  // The images go in the order of the parameter's values, 0 for 1x up to 3 for 8x; another order
  // would light the wrong factor.
  add(new IRadioButtonsControl_4(this, IBounds(534, 57, 630, 161), kos_mode, image(kImgOversampling1),
                                 image(kImgOversampling1 + 1), image(kImgOversampling1 + 2), image(kImgOversampling8),
                                 IRadioButtonsControl_4::kSpread),
      "Oversampling");

  // The compressed band.
  menu(40, 151, kin_cfg, kImgChannelMode, "Channels compressed");
  toggle(95, 151, kin_enable_filter, "Compress the band between the cuts alone");
  field(129, 152, kMB_HP, true, "Band low cut");
  field(185, 152, kMB_LP, true, "Band high cut");
  menu(240, 151, kMB_SL, kImgSlope, "Band slope");

  // The detector.
  menu(309, 151, ksc_cfg, kImgDetectorSource, "Detector source: the main input or the side chain");
  menu(376, 151, kdet_cfg, kImgChannelMode, "Channels the detector listens to");
  toggle(431, 151, kdet_enable_filter, "Detector filter");
  field(465, 152, kDF_HP, true, "Detector low cut");
  field(521, 152, kDF_LP, true, "Detector high cut");
  menu(576, 151, kDF_SL, kImgSlope, "Detector filter slope");

  // The compressor.
  menu(39, 218, kCL_type, kImgCompType, "Compressor type");
  menu(114, 218, kLDet_mode, kImgDetection, "Detection");
  // The large fields stand on a grid with columns at 41, 116 and 191 and rows every 48 pixels from
  // 220 to 412. At 68 pixels wide they leave a gap of 7.
  field(191, 220, kRMS_window, false, "RMS window");
  field(41, 412, klookahead, false, "Look-ahead");
  field(116, 412, kmaxgr, false, "Most gain reduction");
  menu(39, 266, kGainStage_mode, kImgGainStage, "Gain stage");
  field(116, 268, kRatio, false, "Ratio");
  field(191, 268, kKnee_db, false, "Knee");
  field(41, 316, kAttack_ms, false, "Attack");
  field(116, 316, kHold_ms, false, "Hold");
  field(191, 316, kRelease_ms, false, "Release");
  toggle(188, 362, kAutoRelease, "Automatic release");
  field(41, 364, kMakeupgain_db, false, "Make-up gain");
  toggle(151, 362, kAutoMakeupgain, "Automatic make-up gain");
  // This passes a command code where the switches pass a parameter index, so a click starts an
  // action and the button holds no setting of its own.
  add(new IClickControl(this, 114, 365, kCommandMakeUpFromPeak, image(kImgMakeUpButton)),
      "Make-up from the output peak: brings the peak to 0 dB (Shift: 0.1 dB below)");
  field(191, 412, kdry_wet, false, "Dry/wet");

  // The threshold and the meters: a click on a meter starts every meter and histogram afresh.
  add(new IBitmapControl(this, 510, 214, -1, image(kImgThresholdTrack)));
  // The track image covers 214 to 442. The travel of 218 from 219 ends at 437, five pixels inside
  // either end, so these figures have to move with the track.
  add(new IFaderControlText_Mod(this, 519, 219, 218, 18, -2, kThreshold_db, image(kImgThresholdHandle), readout, false,
                                false, false),
      "Threshold");
  // Rows follow the meter numbers, because ShowMeterReadings writes reading m to bar m and
  // read-out m; the read-out table below needs the same order. If kCorvithMeters grows without a
  // new row here, the code still compiles, with that row all zeros and a null tooltip.
  const struct {
    int x, code, image;
    const char* tooltip;
  } meters[kCorvithMeters] = {{433, kCommandResetInputMeter, kImgLevelMeter, "Main input"},
                              {471, kCommandResetDetectorMeter, kImgLevelMeter, "Detector"},
                              {549, kCommandResetGainMeter, kImgGainMeter, "Gain reduction"},
                              {588, kCommandResetOutputMeter, kImgLevelMeter, "Output"}};
  for (int m = 0; m < kCorvithMeters; ++m)
    meterControls.bar[m] =
        add(new IClickControl(this, meters[m].x, 214, meters[m].code, image(meters[m].image)), meters[m].tooltip);
  // Each text starts 12 pixels right of its meter's left edge, as 445 does from 433. The texts
  // given here stand until the first readings arrive: silence for the levels, no reduction for the
  // gain.
  const struct {
    int left, right;
    const char* text;
  } readouts[kCorvithMeters] = {{445, 467, "-inf"}, {483, 505, "-inf"}, {561, 583, "0.0"}, {600, 622, "-inf"}};
  for (int m = 0; m < kCorvithMeters; ++m)
    meterControls.readout[m] =
        add(new ITextControl(this, IBounds(readouts[m].left, 430, readouts[m].right, 439), readout, readouts[m].text));
  // One lamp for each level meter and none for gain reduction, in the order of the clip flags.
  // Each sits 20 pixels in from its meter's left edge, within the bar's own area, so the lamps
  // must be added after the bars to stay visible.
  const int lampX[kCorvithLamps] = {453, 491, 608};
  for (int l = 0; l < kCorvithLamps; ++l)
    meterControls.lamp[l] = add(new IBitmapControl(this, lampX[l], 223, -1, image(kImgClipLamp)), "Clip");

  // The scopes.
  add(new IBitmapControl(this, 268, 212, -1, image(kImgTransferBottom)));
  // The scope is handed the addresses of members, which the refresh tick overwrites in place
  // before asking for a redraw. They must therefore remain the same objects for as long as the
  // scope exists.
  transferScope = new IScope1(this, 272, 216, image(kImgTransferDraw), &transferCurve, &shownHistograms.input,
                              &shownHistograms.output);
  // The index and the pointer are both kept: the tick redraws through the index, but hands over
  // settings and bars through the pointer, which has the scope's own type.
  meterControls.transferScope = add(transferScope, "Transfer curve: output level against input level");
  if (meterControls.transferScope < 0) transferScope = nullptr;  // deleted by the editor
  // The bezel has the place and size of the screen, 160 square, while the drawing is 152 square
  // and inset by 4. Added last, it covers the drawing's edges.
  add(new IBitmapControl(this, 268, 212, -1, image(kImgTransferTop)));
  add(new IBitmapControl(this, 268, 375, -1, image(kImgStepBottom)));
  stepScope = new IScope2(this, 272, 384, image(kImgStepDraw), &stepResponse);
  meterControls.stepScope = add(stepScope, "Step response: the output for a burst at full and half scale");
  // As with the transfer scope, the tick tests this pointer before it asks for a redraw, so null
  // simply leaves the step response undrawn.
  if (meterControls.stepScope < 0) stepScope = nullptr;
  add(new IBitmapControl(this, 268, 375, -1, image(kImgStepTop)));
}
