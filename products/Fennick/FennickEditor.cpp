// The editor: one skin of 424 x 610 pixels in two views, the sender's (role, channel and link)
// and the receiver's (everything), built once at construction; what the refresh tick shows of
// the view, the snapshots and the read-outs the processing hands over.
#include <algorithm>
#include <array>
#include <iterator>

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IBitmapControlClick.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlTextStepped.h"
#include "framework/graphics/controls/IParameterButton.h"
#include "framework/graphics/controls/IParameterButtonStepped.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ISwitchControl_Push.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Fennick/Fennick.h"
#include "products/Fennick/FennickEditorLayout.h"
#include "products/Fennick/controls/IMyPopupMenuChannel.h"
#include "products/Fennick/controls/IRadioButtonsControl_4_Special.h"
#include "products/Fennick/controls/ISwitchControl2.h"
#include "products/Fennick/controls/ITextControl1.h"

using namespace fennick;

namespace {

// Lays out the plug-in window and keeps what it shows in step with the plug-in's state.
// BuildEditorLayout creates the controls and notes in controlIndex the ones that have to be found
// again. UpdateModeControls hides or greys parameter controls by role and mode, and leaves the
// role in receiverView. RefreshEditorView then applies that flag and helpShown to the backgrounds
// and the help, marks the snapshots and passes new texts on to ShowReadouts. The layout has to be
// built first, since a slot of -1 makes both refresh methods return early.
constexpr const char* kManualAddress = "https://www.quenfield.com/fennick/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/fennick/changes";

// The height covers the whole strip of frames: the drive knob's 10302 over 101 frames gives 102
// each, so one frame is 102 x 102. A new picture with another frame count needs both numbers
// changed together.
const SkinImageEntry kImages[] = {
    {kImgBackgroundSender, "resources/img/background1.png", 1, 424, 610},
    {kImgBackgroundReceiver, "resources/img/background2.png", 1, 424, 610},
    {kImgDrive, "resources/img/drive_source_gain.png", 101, 102, 10302},
    {kImgRole, "resources/img/selector_plugin_mode.png", 2, 76, 48},
    {kImgLatencyField, "resources/img/simple_parameter.png", 1, 72, 24},
    {kImgReset, "resources/img/reset_button.png", 2, 44, 56},
    {kImgBalance, "resources/img/balance_button.png", 2, 88, 56},
    {kImgSenderLed, "resources/img/transmitter_led.png", 2, 14, 28},
    {kImgReceiverLed, "resources/img/receiver_led.png", 2, 14, 28},
    {kImgClr, "resources/img/clr_button.png", 2, 54, 60},
    {kImgSto, "resources/img/sto_button.png", 2, 54, 60},
    {kImgMeasureMode, "resources/img/selector_rms_mode.png", 6, 72, 144},
    {kImgAutolink, "resources/img/autolink_button.png", 2, 20, 48},
    {kImgChannelField, "resources/img/simple_parameter1.png", 1, 38, 24},
    {kImgDeltaMonitor, "resources/img/deltamonitor.png", 2, 50, 80},
    {kImgWindowField, "resources/img/simple_parameter2.png", 1, 66, 24},
    {kImgPdc, "resources/img/pdc.png", 2, 28, 48},
    {kImgReferenceField, "resources/img/simple_parameter3.png", 1, 70, 24},
    {kImgActive, "resources/img/active.png", 2, 64, 56},
    {kImgAbfx, "resources/img/ab.png", 2, 110, 88},
    {kImgManual, "resources/img/m_manual.png", 2, 70, 64},
    {kImgAuto, "resources/img/m_auto.png", 2, 70, 64},
    {kImgGainStage, "resources/img/m_gstg.png", 2, 70, 64},
    {kImgInverse, "resources/img/m_inv.png", 2, 70, 64},
    {kImgSnapshot1, "resources/img/ss1.png", 3, 34, 90},
    {kImgSnapshot1 + 1, "resources/img/ss2.png", 3, 34, 90},
    {kImgSnapshot1 + 2, "resources/img/ss3.png", 3, 34, 90},
    {kImgSnapshot1 + 3, "resources/img/ss4.png", 3, 34, 90},
    {kImgHelpPage, "resources/img/help_page.png", 1, 400, 480},
    {kImgDisableStorage, "resources/img/disable_pregain_storage.png", 2, 50, 80},
};

// What only the receiver shows.
constexpr int kReceiverParameters[] = {kReceiverLed,       kPdc,          kLatency,        kMeasureMode,
                                       kRmsWindow,         kRefLevel,     kDriveFX,        kABFX,
                                       kMatchMode,         kInverseMatch, kActive,         kSnapShot,
                                       kClr,               kSto,          kPreDiff,        kPreGain,
                                       kSenderRmsCurrent,  kSenderRmsMax, kResetSenderRms, kBalancePreGainDiff,
                                       kResetGainDiff,     kDiff,         kGain,           kBalanceGainDiff,
                                       kResetPreGainDiff,  kDeltaMonitor, kDisableStorage};

// The read-outs by their parameters, in the order of the hand-over's texts.
constexpr int kReadoutParameters[kReadouts] = {kPreDiff, kPreGain, kSenderRmsCurrent, kSenderRmsMax, kDiff, kGain};

// Style hands out the address of kTextColour, so the colour has to live as long as the controls
// do; at namespace scope it does.
const IArgbColour kTextColour(255, 212, 212, 212), kMismatchColour(255, 212, 64, 64);

// Centred in its field on one line: a number in the corner of its plate reads as misplaced.
IFontStyle Style(int size) {
  IFontStyle style(size, &kTextColour, "Verdana", 0, 1);
  style.vertical = 3;
  return style;
}

// Works in both directions despite its name: a control is touched only when its hidden flag equals
// the wanted shown flag, that is, when the two disagree. Hidden and wanted gives SetHidden(false);
// visible and wanted changes nothing, so repeated refreshes cost no needless calls. A negative
// index or a missing control is passed over.
void ShowIfHidden(IGraphics& graphics, int index, bool shown) {
  IControl* control = index >= 0 ? graphics.GetControl(index) : nullptr;
  if (control && control->hidden == shown) control->SetHidden(!shown);
}

}  // namespace

// The span looks into a constant table with static storage, so it stays valid after the call.
std::span<const SkinImageEntry> fennick::EditorImages() noexcept { return kImages; }

// Creates every control once and records the indices that the refresh methods use. Controls that
// need no later access by index are added without a slot.
void Fennick::BuildEditorLayout(IGraphics* graphics) {
  // Comes before the null test, so that a call without graphics still leaves every slot at -1, the
  // value the refresh methods check for.
  std::fill(std::begin(controlIndex), std::end(controlIndex), -1);
  if (!graphics) return;
  graphics->tooltips = graphics->hoverHandling = true;
  graphics->AddBackgroundPanel(IArgbColour(255, 0, 0, 0));
  const IFontStyle value = Style(14), knob = Style(16), readout = Style(21);
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImages, id); };
  // Returns the index AddControl gives, which is what controlIndex stores and GetControl takes
  // back.
  auto add = [graphics](IControl* control, const char* tooltip = nullptr) {
    return graphics->AddControl(control, tooltip);
  };
  auto toggle = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new ISwitchControl(this, x, y, index, image(id)), tooltip);
  };
  constexpr const char* kLinkLit = "Lights, if link between Fennick pair is active";

  // Both backgrounds cover the full skin and take -1 in place of a parameter index, so hiding by
  // parameter cannot reach them. RefreshEditorView finds them through their slots and shows one of
  // the two.
  controlIndex[kCtlBackground1] = add(new IBitmapControl(this, 0, 0, -1, image(kImgBackgroundSender)));
  controlIndex[kCtlBackground2] = add(new IBitmapControl(this, 0, 0, -1, image(kImgBackgroundReceiver)));
  // The casts to int give all four elements one type, which std::array needs to deduce its own.
  // Both lamps start hidden.
  for (const auto& [x, y, index, id] : {std::array{186, 51, int(kSenderLed), int(kImgSenderLed)},
                                        std::array{10, 275, int(kReceiverLed), int(kImgReceiverLed)}})
    graphics->GetControl(add(new IBitmapControl(this, x, y, index, image(id)), kLinkLit))->SetHidden(true);
  // Sends a click code and not a parameter index: ApplyClickCode acts on it only with Shift held,
  // and then sets dumpRequested.
  add(new IInvisibleClickControl(this, IBounds(296, 0, 426, 32), kClickTitle));
  add(new IMyHelpMenuExt(this, IBounds(0, 0, 120, 32), kManualAddress, kChangeLogAddress, kToggleTooltips), "Info");
  // A click makes ApplyClickCode set helpShown; the page itself appears at the next
  // RefreshEditorView. The slot is kept because the area is offered in the sender's view only.
  controlIndex[kCtlHelpArea] = add(new IInvisibleClickControl(this, IBounds(160, 320, 264, 352), kClickHelpArea));
  // At 400 pixels wide and placed at x = 12, the page leaves 12 pixels on either side of the 424.
  // Clicking it clears helpShown again.
  controlIndex[kCtlHelpPage] = add(new IBitmapControlClick(this, 12, 114, kClickHelpPage, image(kImgHelpPage)));
  graphics->GetControl(controlIndex[kCtlHelpPage])->SetHidden(true);
  add(new IMyPopupMenu(this, 16, 62, kMode, image(kImgRole)), "Set Sender/Receiver mode of current instance");
  // The menu is given pointers into the plug-in's own occupancy tables, with kLinkChannels as
  // their length. Its ownerRole is set later, by RefreshEditorView.
  controlIndex[kCtlChannel] =
      add(new IMyPopupMenuChannel(this, 98, 62, kLinkChannel, image(kImgChannelField), value, hasSender.data(),
                                  hasReceiver.data(), kLinkChannels),
          "Set current communication channel");
  // Autolink runs only for a gesture made without Shift.
  add(new ISwitchControl_Push(this, 140, 62, kLinkChannelSet, image(kImgAutolink)), "Autolink Sender/Receiver");
  toggle(240, 62, kPdc, kImgPdc, "Start/Stop automatic latency measurement");
  add(new IParameterButton(this, 163, 62, kLatency, image(kImgLatencyField), value), "Set latency of FX chain (smp)");
  add(new IMyPopupMenu(this, 342, 62, kMeasureMode, image(kImgMeasureMode)),
      "RMS Sum,RMS Avg,EBU SL,EBU ML,VU,Max Peak");
  add(new IParameterButton(this, 272, 62, kRmsWindow, image(kImgWindowField), value), "Set RMS window (ms)");
  add(new IParameterButtonStepped(this, 16, 141, kRefLevel, image(kImgReferenceField), value),
      "PreFX loudness reference level (dBFS)");
  // The bounds measure 102 x 102, exactly one frame of the drive picture; a picture of another
  // size needs them changed as well.
  add(new IKnobMultiControlTextStepped(this, IBounds(95, 279, 197, 381), kDriveFX, image(kImgDrive), knob, 46, 0,
                                       4.0, -1, 1.0, 0.1, 3.0),
      "Add. gain fed into FX chain");
  add(new ISwitchControl2(this, 227, 279, kABFX, image(kImgAbfx)), "Toggles Pre-FX and Post-FX signal");
  // The row is 225 pixels wide for three plates of 70 and ends at x = 339, where the inverse
  // switch begins.
  add(new IRadioButtonsControl_3(this, IBounds(114, 488, 339, 520), kMatchMode, image(kImgManual), image(kImgAuto),
                                 image(kImgGainStage), IRadioButtonsControl_3::kRow, false),
      "Match-modes: manual/auto/gain stage");
  toggle(339, 488, kInverseMatch, kImgInverse, "Toggles inverse gain match");
  toggle(365, 257, kDeltaMonitor, kImgDeltaMonitor, "Toggles delta monitoring");
  toggle(365, 306, kDisableStorage, kImgDisableStorage, "Disable Storage GainDiff");
  // The bounds are 30 high, one of the three frames in a 90 pixel strip. The slot is kept because
  // RefreshEditorView sets the four marks through it.
  controlIndex[kCtlSnapshots] =
      add(new IRadioButtonsControl_4_Special(this, IBounds(120, 552, 280, 582), kSnapShot, image(kImgSnapshot1),
                                             image(kImgSnapshot1 + 1), image(kImgSnapshot1 + 2),
                                             image(kImgSnapshot1 + 3), IRadioButtonsControl_3::kRow, false),
          "Store/Recall 4 snapshots");
  toggle(345, 552, kClr, kImgClr, "Clear current snapshot");
  toggle(285, 552, kSto, kImgSto, "Store current snapshot");
  toggle(10, 337, kActive, kImgActive, "Activate/Deactivate Fennick pair");
  toggle(371, 201, kResetSenderRms, kImgReset, "Reset Pre-FX Cur/Max levels");
  toggle(371, 121, kResetPreGainDiff, kImgReset, "Reset Pre-FX Diff/Gain values");
  // With Control held, the pre-gain is matched to the current level and otherwise to the maximum;
  // without a measured level the press changes no gain.
  toggle(275, 119, kBalancePreGainDiff, kImgBalance, "Match Pre-FX Diff/Gain values");
  toggle(371, 422, kResetGainDiff, kImgReset, "Reset Post-FX Diff/Gain values");
  toggle(275, 422, kBalanceGainDiff, kImgBalance, "Match Post-FX Diff/Gain values");

  // Hidden: the editor's value entry reaches the stored gains and snapshots through them.
  std::array<int, 2 + 3 * kSnapshots> hiddenValues{kPreGainDiffStore, kGainDiffStore};
  // The snapshot parameters lie in threes from kStoreSetFlag0: flag, post gain, drive. For k = 7,
  // 7 / 3 gives snapshot 2 and 7 % 3 gives its post gain. ApplyParameter splits the index the same
  // way, so the order must not change.
  for (int k = 0; k < 3 * kSnapshots; ++k) hiddenValues[size_t(2 + k)] = kStoreSetFlag0 + k;
  for (int index : hiddenValues)
    graphics->GetControl(add(new IParameterButton(this, 0, 0, index, image(kImgLatencyField), value)))->SetHidden(true);

  // Row k belongs to entry k of kReadoutParameters and to text k of the hand-over; moving a row
  // alone would put a number under the wrong heading.
  static constexpr struct {
    int left, top, right, bottom;
    const char* tooltip;
  } kReadoutPlaces[kReadouts] = {{94, 129, 162, 163, "Pre-FX Diff level"},     {184, 129, 252, 164, "Pre-FX Gain level"},
                                 {94, 209, 162, 246, "Pre-FX Current loudness"}, {184, 209, 252, 246, "Pre-FX Max loudness"},
                                 {94, 429, 162, 466, "Post-FX Diff level"},     {184, 429, 252, 466, "Post-FX Gain level"}};
  // The read-outs take consecutive slots from kCtlReadout0, and ShowReadouts counts through them
  // in the same way.
  for (int k = 0; k < kReadouts; ++k) {
    const auto& p = kReadoutPlaces[k];
    controlIndex[kCtlReadout0 + k] = add(
        new ITextControl1(this, IBounds(p.left, p.top, p.right, p.bottom), kReadoutParameters[k], readout, ""),
        p.tooltip);
  }
}

// ApplyParameterChange calls this when the role, measure mode or match mode has changed. Parameter
// controls are switched here directly, whereas backgrounds and help wait for RefreshEditorView.
void Fennick::UpdateModeControls() {
  if (!editor) return;
  const bool receiver = Role() == kReceiver;
  editor->SetParameterControlsHidden(kSenderLed, receiver);
  for (int index : kReceiverParameters) editor->SetParameterControlsHidden(index, !receiver);
  // A VU or peak meter has no window to set; the gain stage has nothing to invert.
  editor->SetParameterControlsGreyed(kRmsWindow, measureMode > 1);
  editor->SetParameterControlsGreyed(kInverseMatch, matchMode == kGainStage);
  // Any such mode change also closes an open help page.
  helpShown = false;
  // Hands the role to RefreshEditorView, which reads this flag and does not ask Role() itself.
  receiverView.store(receiver);
  PushParametersToGui();
}

void Fennick::RefreshEditorView() {
  // One slot stands for all of them: BuildEditorLayout sets every slot to -1 and then fills them
  // in the same call.
  if (!editor || controlIndex[kCtlBackground1] < 0) return;
  IGraphics& graphics = *editor;
  const bool receiver = receiverView.load();
  ShowIfHidden(graphics, controlIndex[kCtlBackground1], !receiver);
  ShowIfHidden(graphics, controlIndex[kCtlBackground2], receiver);
  ShowIfHidden(graphics, controlIndex[kCtlHelpArea], !receiver);
  ShowIfHidden(graphics, controlIndex[kCtlHelpPage], helpShown.load());
  // The cast is not checked at run time, so the class created for this slot in BuildEditorLayout
  // and the one named here have to change together.
  static_cast<IMyPopupMenuChannel*>(graphics.GetControl(controlIndex[kCtlChannel]))->ownerRole =
      receiver ? IMyPopupMenuChannel::kReceiverRole : IMyPopupMenuChannel::kSenderRole;
  auto* snapshots = static_cast<IRadioButtonsControl_4_Special*>(graphics.GetControl(controlIndex[kCtlSnapshots]));
  for (int k = 0; k < kSnapshots; ++k) snapshots->SetMark(k, ParameterAt(StoreSetFlag(k))->LoadValue() != 0);
  // The texts are redrawn only when Fetch reports true; otherwise the last ones stay.
  if (readoutHandover.Fetch()) ShowReadouts(readoutHandover.Current());
}

void Fennick::ShowReadouts(const FennickReadouts& readouts) {
  if (!editor || controlIndex[kCtlReadout0] < 0) return;
  for (int k = 0; k < kReadouts; ++k) {
    // A mismatch colours only the Post-FX pair, difference and gain; the four Pre-FX read-outs
    // keep the normal colour.
    const bool red = readouts.mismatch && (k == kReadDiff || k == kReadGain);
    auto* text = static_cast<ITextControl1*>(editor->GetControl(controlIndex[kCtlReadout0 + k]));
    text->ShowText(readouts.texts[k], red ? kMismatchColour : kTextColour);
  }
}
