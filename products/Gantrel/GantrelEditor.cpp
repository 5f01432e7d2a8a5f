// The editor: one skin of 624 x 500 pixels built once at construction; the title and scale of
// the measuring mode shown over it, and what the refresh tick shows of the read-outs the audio
// thread hands over.
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IParameterButtonExtStepped.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ISwitchControl_Push.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Fennick/controls/ITextControl1.h"
#include "products/Gantrel/Gantrel.h"
#include "products/Gantrel/GantrelEditorLayout.h"

using namespace gantrel;

namespace {

// Control indices link the one-time build to the later updates: BuildEditorLayout adds every
// control and keeps in editorControls the list index of those that change afterwards, and the
// other two methods find their controls through these. Until the build has run, the indices are -1
// and both methods return at once. ShowReadouts is the tick's entry. It calls ShowModeLabels when
// a mode change has raised modeLabelsDue, then takes new read-outs from the hand-over, so the
// audio thread never touches a control.
constexpr const char* kManualAddress = "https://www.quenfield.com/gantrel/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/gantrel/changes";
constexpr int kLongestPresetName = 24;
constexpr int kWidth = Gantrel::kEditorWidth, kHeight = Gantrel::kEditorHeight;  // the skin fills the window

// Identifier, file, frame count, then the stored width and height of the whole strip with its
// frames stacked: the preset button's two frames in 23 x 46 are 23 x 23 each, the mode image's
// five in 100 x 130 are 100 x 26.
const SkinImageEntry kImages[] = {
    {kImgBackground, "resources/img/bg.png", 1, kWidth, kHeight},
    {kImgPresets, "resources/img/button_presets.png", 2, 23, 46},
    {kImgPrevious, "resources/img/button_previous.png", 2, 23, 46},
    {kImgNext, "resources/img/button_next.png", 2, 23, 46},
    {kImgMeasureMode, "resources/img/targetmode.png", 5, 100, 130},
    {kImgMatch, "resources/img/matchtarget.png", 2, 96, 80},
    {kImgMatchMode, "resources/img/matchmode.png", 2, 84, 52},
    {kImgLimiter, "resources/img/limit.png", 2, 60, 56},
    {kImgSync, "resources/img/sync.png", 2, 68, 52},
    {kImgMono, "resources/img/mono.png", 2, 68, 52},
    {kImgBypass, "resources/img/bypass.png", 2, 60, 56},
    {kImgReset, "resources/img/reset.png", 2, 68, 52},
    {kImgTitleEbuIl, "resources/img/text_EBU_IL.png", 1, kWidth, kHeight},
    {kImgTitleEbuSl, "resources/img/text_EBU_SL.png", 1, kWidth, kHeight},
    {kImgTitleRmsIl, "resources/img/text_RMS_IL.png", 1, kWidth, kHeight},
    {kImgTitleRmsSl, "resources/img/text_RMS_SL.png", 1, kWidth, kHeight},
    {kImgTitleDialog, "resources/img/text_DIAL_IL.png", 1, kWidth, kHeight},
    {kImgScaleEbu, "resources/img/text_EBU_FS0.png", 1, kWidth, kHeight},
    {kImgScaleRms, "resources/img/text_RMS_FS0.png", 1, kWidth, kHeight},
    {kImgScaleDialog, "resources/img/text_DIAL_FS0.png", 1, kWidth, kHeight},
};

// Indexed by the MeasureMode value, so the order here must follow that enumeration.
constexpr int kTitleImages[kModeCount] = {kImgTitleEbuIl, kImgTitleEbuSl, kImgTitleRmsIl, kImgTitleRmsSl,
                                          kImgTitleDialog};
// Indexed by the result of ScaleOfMode. The identifiers are 135, 137 and 139, so they cannot be
// had by adding the scale number to the first.
constexpr int kScaleImages[3] = {kImgScaleEbu, kImgScaleRms, kImgScaleDialog};

// The styles of the preset name, the match gain, the read-outs and the target and ceiling.
const IArgbColour kPresetGrey(255, 129, 129, 129), kGainGrey(255, 180, 180, 180), kValueOrange(255, 255, 168, 48),
    kTargetAmber(255, 244, 189, 47);
// The same text GantrelReadouts starts with, so the display reads alike before and after a
// hand-over that holds no measurement yet.
constexpr const char* kNoReadout = "--- ";

// The colour is passed on by address. The callers give the file's constants, which outlive every
// style made from them; a temporary would not.
IFontStyle Style(int size, const IArgbColour& colour, int weight, int align) {
  return IFontStyle(size, &colour, "Verdana", weight, align);
}

}  // namespace

std::span<const SkinImageEntry> gantrel::EditorImages() noexcept { return kImages; }

// A null graphics leaves every index at -1, which keeps ShowModeLabels and ShowReadouts idle.
void Gantrel::BuildEditorLayout(IGraphics* graphics) {
  if (!graphics) return;
  graphics->tooltips = settings.tooltips != 0;
  const IFontStyle presetStyle = Style(15, kPresetGrey, 0, 1), gainStyle = Style(14, kGainGrey, 0, 2);
  const IFontStyle readoutStyle = Style(40, kValueOrange, 1, 2), targetStyle = Style(40, kTargetAmber, 1, 2);
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImages, id); };
  // Returns the control's index in the editor's list, the only handle kept for later updates.
  auto add = [graphics](IControl* control, const char* tooltip = nullptr) {
    return graphics->AddControl(control, tooltip);
  };
  auto toggle = [&](int x, int y, int param, int id, const char* tooltip) {
    return add(new ISwitchControl(this, x, y, param, image(id)), tooltip);
  };
  // For "Match" and "Reset Meter", which act on a press instead of holding a state: ApplyParameter
  // answers them only for a nonzero value within an editor gesture.
  auto push = [&](int x, int y, int param, int id, const char* tooltip) {
    return add(new ISwitchControl_Push(this, x, y, param, image(id)), tooltip);
  };
  // Drag as the value buttons of the other editors do; the wheel in whole, tenths (shift) and
  // threes (control) of the parameter's unit.
  auto value = [&](const IBounds& bounds, int param, const IFontStyle& style, int dragLength, const char* tooltip) {
    return add(new IParameterButtonExtStepped(this, bounds, param, style, 0, 4.0, dragLength, 1.0, 0.1, 3.0), tooltip);
  };
  // Takes -1 where the other controls take a parameter index, since its text comes from
  // ShowReadouts.
  auto readout = [&](const IBounds& bounds, const char* tooltip) {
    return add(new ITextControl1(this, bounds, -1, readoutStyle, kNoReadout), tooltip);
  };

  graphics->AddBackgroundPanel(IArgbColour(255, 255, 255, 255));
  EditorControls& c = editorControls;
  auto overlay = [&](int id) { return add(new IBitmapControl(this, 0, 0, -1, image(id))); };
  c.background = overlay(kImgBackground);
  // All five titles and all three scales are added on top of one another at 0, 0. modeLabelsDue
  // starts out true, so the first tick after the build leaves one of each shown.
  for (int k = 0; k < kModeCount; ++k) c.titleImages[k] = overlay(kTitleImages[k]);
  for (int k = 0; k < 3; ++k) c.scaleImages[k] = overlay(kScaleImages[k]);
  // The outer bounds span the whole row: the menu button from 220 to 243, the name from 247 to
  // 427, then the previous and next buttons at 432 and 460, the last ending at 460 + 23 = 483. The
  // two command codes come back through ApplyParameterChange.
  add(new IExtPresetMenuNew(this, IResizeLayout::FromBounds(IBounds(220, 8, 483, 31)), 220, 8, image(kImgPresets),
                            IBounds(247, 9, 427, 29), presetStyle, 432, 8, image(kImgPrevious), 460, 8,
                            image(kImgNext), kCommandRebuildPresetList, kCommandSaveDefaultPreset,
                            FactoryPresetCount(), ProductDataFolder().Get(), "tps fxp", "tps", kLongestPresetName,
                            DefaultRecord()),
      "Preset menu");
  add(new IMyHelpMenuExt(this, IBounds(0, 0, 136, 38), kManualAddress, kChangeLogAddress, kTooltips), "Info");
  add(new IMyPopupMenu(this, 11, 69, kMeasureMode, image(kImgMeasureMode)),
      "Measurement mode: EBU/IL/EBU SL/RMS IL/RMS SL/Dialog");
  value(IBounds(116, 70, 159, 91), kMatchGain, gainStyle, 120, "Add. gain to reach target value");
  toggle(470, 54, kSync, kImgSync, "Toggle DAW sync.");
  toggle(394, 54, kMono, kImgMono, "Toggle mono signal mode");
  toggle(199, 69, kMatchMode, kImgMatchMode, "Toggle match mode, relative/absolute");
  push(264, 253, kMatch, kImgMatch, "Match source value with target value, click to match");
  toggle(282, 381, kLimiter, kImgLimiter, "Toggle TruePeak limiter");
  toggle(282, 161, kBypass, kImgBypass, "Toggle bypass");
  push(546, 54, kResetMeter, kImgReset, "Reset measurement");
  c.loudnessValueText = readout(IBounds(47, 193, 174, 254), "Source loudness value");
  c.truePeakValueText = readout(IBounds(47, 352, 174, 413), "Source TruePeak value");
  // The target and the ceiling have the size and height of the two read-outs, 390 pixels further
  // right, so each goal stands level with its reading.
  value(IBounds(437, 193, 564, 254), kTargetLevel, targetStyle, -1, "Target loudness value, click to change");
  value(IBounds(437, 352, 564, 413), kCeiling, targetStyle, -1, "Target Truepack value, click to change");
  // Kept as a member because readoutStyle ends with this function.
  valueStyle = readoutStyle;
}

// Takes the mode from the parameter, as settings.measureMode is a plain int written under the
// instance lock, which is not held here.
void Gantrel::ShowModeLabels() {
  const EditorControls& c = editorControls;
  if (!editor || c.titleImages[0] < 0) return;
  const int mode = int(ParameterAt(kMeasureMode)->LoadValue());
  auto show = [this](int index, bool shown) {
    IControl* label = editor->GetControl(index);
    // hidden equal to shown means the label is in the wrong state, so SetHidden is called only for
    // labels that must change.
    if (label && label->hidden == shown) label->SetHidden(!shown);
  };
  for (int k = 0; k < kModeCount; ++k) show(c.titleImages[k], k == mode);
  // Mode 3 (RMS maximum), for example, gives scale 1, so only the second scale stays visible.
  for (int k = 0; k < 3; ++k) show(c.scaleImages[k], k == ScaleOfMode(mode));
}

void Gantrel::ShowReadouts() {
  const EditorControls& c = editorControls;
  if (!editor || c.loudnessValueText < 0) return;
  // The flag is cleared before the mode is read: a change arriving in between raises it again and
  // the next tick catches up. The guard above comes first so that a request made before the build
  // is not lost.
  if (modeLabelsDue.exchange(false, std::memory_order_acq_rel)) ShowModeLabels();
  editor->tooltips = ParameterAt(kTooltips)->LoadValue() != 0;
  // Nothing new since the last tick leaves the texts alone; the labels and tooltips above are
  // brought up to date regardless.
  if (!readoutHandover.Fetch()) return;
  const GantrelReadouts& r = readoutHandover.Current();
  // Each text and colour repainted only when it changed.
  auto show = [this](int index, const char* text, const IArgbColour& colour) {
    // The cast is unchecked, so the index must belong to a control made by the readout helper in
    // BuildEditorLayout.
    static_cast<ITextControl1*>(editor->GetControl(index))->ShowText(text, colour);
  };
  show(c.loudnessValueText, r.loudnessText, r.loudnessColour);
  show(c.truePeakValueText, r.truePeakText, r.truePeakColour);
}
