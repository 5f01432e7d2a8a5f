// Fennick's editor in a headless window: its controls against the layout, the sender's and the
// receiver's views, the channel menu, its own controls' presses and paints, the read-outs and the
// help page, and the window opened and closed while audio runs.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IBitmapControlClick.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlTextStepped.h"
#include "framework/graphics/controls/IParameterButton.h"
#include "framework/graphics/controls/IParameterButtonStepped.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ISwitchControl_Push.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/testing/PicturePath.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "platform/graphics/RasterPng.h"
#include "platform/graphics/TextEntry.h"
#include "products/Fennick/FennickEditorLayout.h"
#include "products/Fennick/controls/IMyPopupMenuChannel.h"
#include "products/Fennick/controls/IRadioButtonsControl_4_Special.h"
#include "products/Fennick/controls/ISwitchControl2.h"
#include "products/Fennick/controls/ITextControl1.h"
#include "products/Fennick/tests/FennickTesting.h"

namespace {

using namespace fennick;
using editor_testing::ControlRow;
// Fills a row's place where the control has no parameter, no command or no image.
constexpr int kNone = editor_testing::kNoRowValue;

// The fixture opens the editor on a first instance, which starts as the sender of channel 1, and
// the tests reach controls by their place in the list. A test that needs the receiver's controls
// calls BecomeReceiver first. Changes from the host or from published read-outs are checked after
// Ticks, since the editor takes them up there.
class FennickEditor : public ProductEditorTest<FennickTest> {
 public:
  FennickEditor() : ProductEditorTest({100, 50, 424, 610}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    // A fatal failure in the base's SetUp ends only that function; without this return the lines
    // below would work on a fixture that is half made.
    if (HasFatalFailure()) return;
    // The qualified name calls the wrapper's own Setup, whatever a derived class declares under
    // that name. It comes before Open, so the window meets a plug-in that already has its sample
    // rate and block size.
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
    Ticks(2);
  }
  // The controls shown now, by list index (the black panel, always there, left out).
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (int i = 1; i < graphics->ControlCount(); ++i)
      if (!Control(i)->hidden) shown.push_back(i);
    return shown;
  }
  // Changes the role as a host would, then ticks, so that a caller can read the hidden and greyed
  // flags of the new view straight away.
  void BecomeReceiver() {
    SetFromHost(kMode, kReceiver);
    Ticks(2);
  }
  // The cast is unchecked: it relies on kChannel being the list index of the channel menu, which
  // the layout test confirms by type through kRows.
  IMyPopupMenuChannel& ChannelControl() const { return *static_cast<IMyPopupMenuChannel*>(Control(kChannel)); }
  // The menu the last press opened.
  const platform::PopupMenu& LastMenu() { return Backend().MenusShown().back().menu; }
  // Paints the whole window and writes it as a PNG. The checks cover the bitmap's size and the
  // saving, not what the picture shows. The assertion on the bitmap leaves only this function, so
  // the calling test goes on after it.
  void SavePicture(const char* file) {
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
    const platform::RasterBitmap* bitmap = graphics->DrawBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), Fennick::kEditorWidth);
    EXPECT_EQ(bitmap->Height(), Fennick::kEditorHeight);
    const std::string path = PicturePath(dataFolder, file);
    EXPECT_TRUE(platform::RasterSavePng(*bitmap, path));
    std::printf("saved %s\n", path.c_str());
  }
  // A whole set for the handover: four fixed loudness texts, then Diff and Gain in the last two
  // places, in the order of the read-out controls. The mismatch flag is taken as given and not
  // worked out from the texts, so a caller has to pass the two in agreement.
  static FennickReadouts Readouts(const char* diff, const char* gain, bool mismatch) {
    FennickReadouts r;
    const char* texts[kReadouts] = {"-2.5", "2.5", "-17.9", "-16.2", diff, gain};
    // snprintf cuts a text to its field and ends it with a zero; the "%s" keeps a percent sign in
    // a text from being read as a format.
    for (int k = 0; k < kReadouts; ++k) std::snprintf(r.texts[k], sizeof r.texts[k], "%s", texts[k]);
    r.mismatch = mismatch;
    return r;
  }

  // List indexes (the panel is 0).
  static constexpr int kBackground1 = 1, kBackground2 = 2, kSenderLedControl = 3, kTitle = 5, kHelpMenu = 6,
                       kHelpArea = 7, kHelpPage = 8, kRole = 9, kChannel = 10, kAutolink = 11, kAbfxControl = 18,
                       kSnapshots = 23, kFirstHiddenValue = 32, kLastHiddenValue = 45, kFirstReadout = 46;
};

// Row i describes control i + 1, because the panel is control 0: the role menu is row 8 and kRole
// is 9. The order therefore carries meaning. A control put in or taken out in the middle shifts
// the later indexes, and the fixture's constants and the bare numbers in the tests have to move
// with it.
const ControlRow kRows[] = {
    {typeid(IBitmapControl), 0, 0, 0, 0, kNone, kNone, kImgBackgroundSender, nullptr},
    {typeid(IBitmapControl), 0, 0, 0, 0, kNone, kNone, kImgBackgroundReceiver, nullptr},
    {typeid(IBitmapControl), 186, 51, 0, 0, kSenderLed, kNone, kImgSenderLed, "Lights, if link between Fennick pair is active"},
    {typeid(IBitmapControl), 10, 275, 0, 0, kReceiverLed, kNone, kImgReceiverLed, "Lights, if link between Fennick pair is active"},
    {typeid(IInvisibleClickControl), 296, 0, 426, 32, kNone, kClickTitle, kNone, ""},
    {typeid(IMyHelpMenuExt), 0, 0, 120, 32, kNone, kNone, kNone, "Info"},
    {typeid(IInvisibleClickControl), 160, 320, 264, 352, kNone, kClickHelpArea, kNone, ""},
    {typeid(IBitmapControlClick), 12, 114, 412, 594, kNone, kClickHelpPage, kImgHelpPage, ""},
    {typeid(IMyPopupMenu), 16, 62, 92, 86, kMode, kNone, kImgRole, "Set Sender/Receiver mode of current instance"},
    {typeid(IMyPopupMenuChannel), 98, 62, 136, 86, kLinkChannel, kNone, kImgChannelField, "Set current communication channel"},
    {typeid(ISwitchControl_Push), 140, 62, 160, 86, kLinkChannelSet, kNone, kImgAutolink, "Autolink Sender/Receiver"},
    {typeid(ISwitchControl), 240, 62, 268, 86, kPdc, kNone, kImgPdc, "Start/Stop automatic latency measurement"},
    {typeid(IParameterButton), 163, 62, 235, 86, kLatency, kNone, kNone, "Set latency of FX chain (smp)"},
    {typeid(IMyPopupMenu), 342, 62, 414, 86, kMeasureMode, kNone, kImgMeasureMode, "RMS Sum,RMS Avg,EBU SL,EBU ML,VU,Max Peak"},
    {typeid(IParameterButton), 272, 62, 338, 86, kRmsWindow, kNone, kNone, "Set RMS window (ms)"},
    {typeid(IParameterButtonStepped), 16, 141, 86, 165, kRefLevel, kNone, kNone, "PreFX loudness reference level (dBFS)"},
    {typeid(IKnobMultiControlTextStepped), 95, 279, 197, 381, kDriveFX, kNone, kImgDrive, "Add. gain fed into FX chain"},
    {typeid(ISwitchControl2), 227, 279, 337, 323, kABFX, kNone, kImgAbfx, "Toggles Pre-FX and Post-FX signal"},
    {typeid(IRadioButtonsControl_3), 114, 488, 339, 520, kMatchMode, kNone, kNone, "Match-modes: manual/auto/gain stage"},
    {typeid(ISwitchControl), 339, 488, 0, 0, kInverseMatch, kNone, kImgInverse, "Toggles inverse gain match"},
    {typeid(ISwitchControl), 365, 257, 0, 0, kDeltaMonitor, kNone, kImgDeltaMonitor, "Toggles delta monitoring"},
    {typeid(ISwitchControl), 365, 306, 0, 0, kDisableStorage, kNone, kImgDisableStorage, "Disable Storage GainDiff"},
    {typeid(IRadioButtonsControl_4_Special), 120, 552, 280, 582, kSnapShot, kNone, kNone, "Store/Recall 4 snapshots"},
    {typeid(ISwitchControl), 345, 552, 0, 0, kClr, kNone, kImgClr, "Clear current snapshot"},
    {typeid(ISwitchControl), 285, 552, 0, 0, kSto, kNone, kImgSto, "Store current snapshot"},
    {typeid(ISwitchControl), 10, 337, 0, 0, kActive, kNone, kImgActive, "Activate/Deactivate Fennick pair"},
    {typeid(ISwitchControl), 371, 201, 0, 0, kResetSenderRms, kNone, kImgReset, "Reset Pre-FX Cur/Max levels"},
    {typeid(ISwitchControl), 371, 121, 0, 0, kResetPreGainDiff, kNone, kImgReset, "Reset Pre-FX Diff/Gain values"},
    {typeid(ISwitchControl), 275, 119, 0, 0, kBalancePreGainDiff, kNone, kImgBalance, "Match Pre-FX Diff/Gain values"},
    {typeid(ISwitchControl), 371, 422, 0, 0, kResetGainDiff, kNone, kImgReset, "Reset Post-FX Diff/Gain values"},
    {typeid(ISwitchControl), 275, 422, 0, 0, kBalanceGainDiff, kNone, kImgBalance, "Match Post-FX Diff/Gain values"},
    {typeid(IParameterButton), 0, 0, 72, 24, kPreGainDiffStore, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kGainDiffStore, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 1, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 2, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 3, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 4, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 5, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 6, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 7, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 8, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 9, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 10, kNone, kNone, ""},
    {typeid(IParameterButton), 0, 0, 72, 24, kStoreSetFlag0 + 11, kNone, kNone, ""},
    {typeid(ITextControl1), 94, 129, 162, 163, kPreDiff, kNone, kNone, "Pre-FX Diff level"},
    {typeid(ITextControl1), 184, 129, 252, 164, kPreGain, kNone, kNone, "Pre-FX Gain level"},
    {typeid(ITextControl1), 94, 209, 162, 246, kSenderRmsCurrent, kNone, kNone, "Pre-FX Current loudness"},
    {typeid(ITextControl1), 184, 209, 252, 246, kSenderRmsMax, kNone, kNone, "Pre-FX Max loudness"},
    {typeid(ITextControl1), 94, 429, 162, 466, kDiff, kNone, kNone, "Post-FX Diff level"},
    {typeid(ITextControl1), 184, 429, 252, 466, kGain, kNone, kNone, "Post-FX Gain level"},
};

// Every image with its frames: two-frame buttons, the six-frame mode menu, the three-frame
// snapshot buttons, the 101-frame knob.
constexpr struct {
  int id, frames;
} kImageFrames[] = {{101, 1}, {102, 1}, {104, 101}, {112, 2}, {113, 1}, {114, 2}, {115, 2}, {116, 2}, {117, 2},
                    {119, 2}, {120, 2}, {125, 6},   {126, 2}, {127, 1}, {128, 2}, {130, 1}, {131, 2}, {132, 1},
                    {133, 2}, {134, 2}, {135, 2},   {136, 2}, {137, 2}, {138, 2}, {139, 3}, {140, 3}, {141, 3},
                    {142, 3}, {143, 1}, {144, 2}};

TEST_F(FennickEditor, EveryControlStandsAsTheLayoutSays) {
  // Asserted rather than expected, because the checks below index controls up to 51 and would
  // reach past the end of a shorter list.
  ASSERT_EQ(graphics->ControlCount(), 1 + int(std::size(kRows)));
  EXPECT_EQ(graphics->width, 424);
  EXPECT_EQ(graphics->height, 610);
  editor_testing::ExpectControlsAsRows(*graphics, 1, kRows, EditorImages(), 1);
  // Each image is checked twice: its entry in the skin table has the expected frame count, and the
  // picture loaded for that entry has the entry's size and the same frames.
  for (const auto& [id, frames] : kImageFrames) {
    const SkinImageEntry* entry = FindSkinImage(EditorImages(), id);
    // The lines below read through this pointer, so a missing entry ends the test here.
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_EQ(entry->frames, frames) << entry->name;
    // Drawn into the build at the size the table gives.
    const ISkinImage image = LoadCachedSkinImage(*graphics, EditorImages(), id);
    ASSERT_NE(image.bitmap, nullptr) << entry->name;
    EXPECT_EQ(image.width, entry->width) << entry->name;
    EXPECT_EQ(image.height, entry->height) << entry->name;
    EXPECT_EQ(image.frames, frames) << entry->name;
  }
  EXPECT_EQ(FindSkinImage(EditorImages(), kImgBackgroundSender)->width, 424);
  EXPECT_EQ(FindSkinImage(EditorImages(), kImgBackgroundReceiver)->height, 610);
  // The radio rows: three match modes over 225 pixels, four snapshots over 160, equal gaps after each.
  const auto* modes = static_cast<const IRadioButtonsControl_3*>(Control(19));
  const auto* snaps = static_cast<const IRadioButtonsControl_4_Special*>(Control(kSnapshots));
  // 225 pixels over three buttons give a pitch of 75: the buttons start at 114, 189 and 264, each
  // 70 wide with 5 left after it. The images must have consecutive ids from kImgManual on.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(modes->ButtonBounds()[k].left, 114 + 75 * k);
    EXPECT_EQ(modes->ButtonBounds()[k].Width(), 70);
    EXPECT_EQ(modes->images[k].resourceId, kImgManual + k);
  }
  // The same with 160 pixels over four buttons: a pitch of 40, with starts at 120, 160, 200 and
  // 240.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(snaps->buttons[k].left, 120 + 40 * k);
    EXPECT_EQ(snaps->buttons[k].Height(), 30);
    EXPECT_EQ(snaps->images[k].resourceId, kImgSnapshot1 + k);
  }
  // The value styles: Verdana in light grey at 14, the knob's at 16, the read-outs' at 21.
  for (const auto& [index, size] : {std::pair{kChannel, 14}, {13, 14}, {15, 14}, {16, 14}, {17, 16}, {kFirstReadout, 21}}) {
    // By the order of kRows, 13 is the latency, 15 the RMS window, 16 the reference level and 17
    // the drive knob.
    EXPECT_EQ(Control(index)->textStyle.size, size) << index;
    EXPECT_STREQ(Control(index)->textStyle.face, "Verdana") << index;
    EXPECT_EQ(Control(index)->textStyle.colour, IArgbColour(255, 212, 212, 212)) << index;
  }
  // The read-outs start empty; the value buttons behind the editor's entry path stay hidden.
  for (int k = 0; k < kReadouts; ++k) EXPECT_STREQ(static_cast<ITextControl1*>(Control(kFirstReadout + k))->text.Get(), "");
  for (int i = kFirstHiddenValue; i <= kLastHiddenValue; ++i) EXPECT_TRUE(Control(i)->hidden) << i;
  EXPECT_TRUE(graphics->tooltips);
}

// The role goes from sender to receiver and back, so each view has to hide what the other one
// showed as well as show its own controls. The lists are compared whole, which catches a control
// too many as well as one that is absent.
TEST_F(FennickEditor, TheRoleChoosesTheViewAndTheModesGreyWhatTheyDoNotUse) {
  // A sender: its own background with role, channel, autolink, its LED, the title and help areas.
  const std::vector<int> sender{kBackground1, kSenderLedControl, kTitle, kHelpMenu, kHelpArea, kRole, kChannel, kAutolink};
  EXPECT_EQ(Shown(), sender);
  BecomeReceiver();
  std::vector<int> receiver;
  // The receiver's list is built by leaving out the sender's controls, the help page and the
  // hidden value buttons. A control added to the editor thus counts as shown to the receiver until
  // it is excepted here.
  for (int i = 1; i < graphics->ControlCount(); ++i)
    if (i != kBackground1 && i != kSenderLedControl && i != kHelpArea && i != kHelpPage &&
        (i < kFirstHiddenValue || i > kLastHiddenValue))
      receiver.push_back(i);
  EXPECT_EQ(Shown(), receiver);
  // The channel menu disables channels by the role it holds itself, so that copy has to change
  // along with the view.
  EXPECT_EQ(ChannelControl().ownerRole, IMyPopupMenuChannel::kReceiverRole);

  const int window = BoundTo(kRmsWindow), inverse = BoundTo(kInverseMatch);
  // Only modes 0 and 1, the two RMS ones, use the window length that the user sets. The other four
  // have a fixed window, so the field is greyed for them.
  for (int mode = 0; mode < 6; ++mode) {
    SetFromHost(kMeasureMode, mode);
    EXPECT_EQ(Control(window)->greyed, mode > 1) << "measure mode " << mode;  // VU is 4
  }
  // Gain stage comes up twice, so the inverse button has to grey twice and to come back once for
  // manual and once for auto match.
  for (int mode : {kGainStage, kManualMatch, kGainStage, kAutoMatch}) {
    SetFromHost(kMatchMode, mode);
    EXPECT_EQ(Control(inverse)->greyed, mode == kGainStage) << "match mode " << mode;
  }
  SetFromHost(kMode, kSender);
  Ticks(2);
  EXPECT_EQ(Shown(), sender);
}

TEST_F(FennickEditor, TheViewFollowsARoleChangedOnAnotherThread) {
  // The thread is joined before the ticks, so the two do not overlap. What is tested is that a
  // role set away from the editor's thread still reaches the controls once the editor ticks.
  std::thread([&] { SetFromHost(kMode, kReceiver); }).join();
  Ticks(2);
  // Both backgrounds and one control that belongs to each view stand for the whole view; the test
  // before this one compares the full lists.
  EXPECT_FALSE(Control(kBackground2)->hidden);
  EXPECT_TRUE(Control(kBackground1)->hidden);
  EXPECT_FALSE(Control(BoundTo(kDriveFX))->hidden);
  EXPECT_TRUE(Control(kSenderLedControl)->hidden);
}

// A channel pairs one sender with one receiver. The menu therefore disables a channel that already
// has the owner's own role, while one that has just the other role stays open as a partner to link
// with.
TEST_F(FennickEditor, TheChannelMenuMarksTakenChannelsAndDisablesTheOwnersRole) {
  // This instance is the sender of channel 1; the others: its receiver, a sender moved to 5, a
  // receiver moved to 7, and a sender on 250.
  FennickPtr receiver1 = Make(), sender5 = Make(), receiver7 = Make(), sender250 = Make();
  // The new instances first register on the lowest channels free for their roles. These moves
  // clear those places again, which is why channel 2 has no mark in the menu below.
  FennickTest::SetFromHost(*sender5, kLinkChannel, 5);
  FennickTest::SetFromHost(*receiver7, kLinkChannel, 7);
  FennickTest::SetFromHost(*sender250, kLinkChannel, 250);
  // The expected marks rest on these registrations, so the test stops here if the roles came out
  // otherwise.
  ASSERT_EQ(LinkOf(*plugin), (Link{kSender, 1}));
  ASSERT_EQ(LinkOf(*receiver7), (Link{kReceiver, 7}));
  // Brings the menu's marks up to date after the other instances moved. Each press below whose
  // marks are checked has this call before it.
  plugin->UpdateChannelMenuFlags();
  ClickOn(kChannel);  // cancelled
  const platform::PopupMenu& menu = LastMenu();
  // The top level holds OFF and channels 1 to 20, which makes 21 entries. The 12 submenus hold the
  // other 236 channels: eleven of 20 and a last one of 16.
  ASSERT_EQ(menu.items.size(), 21u + 12u);
  EXPECT_EQ(menu.items[0].label, "OFF");
  const char* ranges[] = {"21-40",   "41-60",   "61-80",   "81-100",  "101-120", "121-140",
                          "141-160", "161-180", "181-200", "201-220", "221-240", "241-256"};
  for (int k = 0; k < 12; ++k) {
    const platform::PopupMenuItem& entry = menu.items[size_t(21 + k)];
    EXPECT_TRUE(entry.isSubmenu);
    EXPECT_EQ(entry.label, ranges[k]);
    EXPECT_EQ(entry.submenu.size(), k < 11 ? 20u : 16u);
    // This instance is on channel 1, which stands in the top level, so no range is checked.
    EXPECT_FALSE(entry.checked);
  }
  struct Item {
    const platform::PopupMenuItem& item;
    const char* label;
    bool disabled, checked;
  };
  // Entry 32 is the range 241-256, so position 9 in it is channel 250 and position 15 is channel
  // 256.
  const auto& last = menu.items[32].submenu;
  // For a sender, a channel with a sender is disabled (1, 5 and 250), and one with a receiver
  // alone (7) is not. Channel 1 is both disabled and checked, because the sender on it is this
  // instance.
  for (const Item& row : {Item{menu.items[1], "1 (S R)", true, true}, Item{menu.items[2], "2", false, false},
                          Item{menu.items[5], "5 (S)", true, false}, Item{menu.items[7], "7 (R)", false, false},
                          Item{last[9], "250 (S)", true, false}, Item{last[15], "256", false, false}}) {
    EXPECT_EQ(row.item.label, row.label);
    EXPECT_EQ(row.item.disabled, row.disabled) << row.label;
    EXPECT_EQ(row.item.checked, row.checked) << row.label;
  }
  EXPECT_EQ(Value(kLinkChannel), 1);  // nothing chosen, nothing changed

  // A choice in a submenu: its first channel plus the position; the range is checked then.
  Backend().AnswerMenu("230");
  ClickOn(kChannel);
  // 230 is position 9 of the range that starts at 221, entry 31 of the menu. A choice that counted
  // from the wrong start would give another channel here.
  EXPECT_EQ(Value(kLinkChannel), 230);
  // The parameter and the channel the plug-in is registered on have to agree; the parameter alone
  // would not show that the link moved.
  EXPECT_EQ(plugin->Channel(), 230);
  plugin->UpdateChannelMenuFlags();
  ClickOn(kChannel);
  EXPECT_TRUE(LastMenu().items[31].checked);
  // The instance's own registration is marked like anybody else's, so its channel now reads as
  // having a sender.
  EXPECT_EQ(LastMenu().items[31].submenu[9].label, "230 (S)");
  EXPECT_TRUE(LastMenu().items[31].submenu[9].checked);
  Backend().AnswerMenu("OFF");
  ClickOn(kChannel);
  EXPECT_EQ(Value(kLinkChannel), 0);

  // A receiver's menu disables the receivers' channels and offers the senders'.
  BecomeReceiver();
  // The role and the channel of this instance have both changed since the last update, so the
  // marks are gathered again before the press.
  plugin->UpdateChannelMenuFlags();
  ClickOn(kChannel);
  EXPECT_EQ(LastMenu().items[5].label, "5 (S)");
  EXPECT_FALSE(LastMenu().items[5].disabled);
  EXPECT_EQ(LastMenu().items[7].label, "7 (R)");
  EXPECT_TRUE(LastMenu().items[7].disabled);
}

TEST_F(FennickEditor, TheChannelWheelStepsAndARightPressOpensValueEntry) {
  auto& channel = ChannelControl();
  // The wheel steps one channel; away from the user is the lower one.
  Wheel(110, 70, 1);
  // The start is channel 1, so one notch up leads to 0, which is OFF; three notches the other way
  // then lead to 3.
  EXPECT_EQ(Value(kLinkChannel), 0);
  EXPECT_EQ(channel.value, 0);
  Wheel(110, 70, -3);
  EXPECT_EQ(Value(kLinkChannel), 3);
  auto* editorWin = static_cast<IGraphicsWin*>(graphics);
  const size_t menus = Backend().MenusShown().size();
  Click(110, 70, platform::MouseButton::Right);
  // The count of menus is unchanged, so the right press opened the entry field instead of the menu
  // and not in addition to it.
  EXPECT_EQ(Backend().MenusShown().size(), menus);
  ASSERT_NE(editorWin->EntryField(), nullptr);
  // The field starts with the channel that the wheel left, so the user edits the current value.
  EXPECT_EQ(editorWin->EntryField()->Text(), "3");
}

TEST_F(FennickEditor, AbfxStepsOnEitherButtonAndSnapshotsShowMarkAndSelection) {
  BecomeReceiver();
  auto* abfx = static_cast<ISwitchControl2*>(Control(kAbfxControl));
  ASSERT_EQ(Value(kABFX), 1);
  // Each button is pressed twice in a row and so has to switch both ways: from 1 to 0 and back to
  // 1 with the left one, then the same with the right one.
  for (auto button : {platform::MouseButton::Left, platform::MouseButton::Left, platform::MouseButton::Right,
                      platform::MouseButton::Right}) {
    const double before = Value(kABFX);
    ClickOn(kAbfxControl, button);
    EXPECT_EQ(Value(kABFX), 1 - before);
    EXPECT_EQ(abfx->value, 1 - before);
  }

  auto* snaps = static_cast<IRadioButtonsControl_4_Special*>(Control(kSnapshots));
  // The frame drawn for each of the four buttons: 1 for an empty snapshot, 2 for a stored one, 3
  // for the selected one. Selection wins over the stored mark.
  auto frames = [&] {
    std::vector<int> f;
    for (int k = 0; k < 4; ++k) f.push_back(snaps->FrameOf(k));
    return f;
  };
  EXPECT_EQ(frames(), (std::vector<int>{3, 1, 1, 1}));
  // The flags count from 0, so 1 and 3 mark the second and the fourth button.
  SetFromHost(StoreSetFlag(1), 1);
  SetFromHost(StoreSetFlag(3), 1);
  Ticks(2);
  EXPECT_EQ(frames(), (std::vector<int>{3, 2, 1, 2}));
  const IBounds third = snaps->buttons[2];
  Click(third.left + 3, third.top + 3);
  EXPECT_EQ(Value(kSnapShot), 2);
  // Nothing was stored in the first snapshot, so it falls back to 1 when the third is selected. No
  // tick is needed after a press on the control itself.
  EXPECT_EQ(frames(), (std::vector<int>{1, 2, 3, 2}));
  const IBounds second = snaps->buttons[1];
  Click(second.left + 3, second.top + 3);
  // The second button is stored and selected and shows 3. The third was merely selected, so it
  // goes back to 1.
  EXPECT_EQ(frames(), (std::vector<int>{1, 3, 1, 2}));
  SetFromHost(StoreSetFlag(1), 0);
  SetFromHost(StoreSetFlag(3), 0);
  Ticks(2);
  // With the flags cleared, the fourth button loses its mark, while the second keeps 3 because it
  // is still selected.
  EXPECT_EQ(frames(), (std::vector<int>{1, 3, 1, 1}));
}

TEST_F(FennickEditor, TheValueFieldsWheelInTheirSteps) {
  BecomeReceiver();
  // The reference level: whole decibels, a tenth with Shift, three with Control, each from the
  // nearest multiple of its step; the drive knob alike.
  struct Step {
    int key, notches;
    double refLevel, drive;
  };
  const IBounds ref = Control(BoundTo(kRefLevel))->drawBounds, drive = Control(BoundTo(kDriveFX))->drawBounds;
  // The rows build on each other. With Control the step is 3: -16.9 goes to its nearest multiple,
  // -18, and one notch down gives -21; the drive's 1.1 goes to 0 and then to -3. Two plain notches
  // down from there give -23 and -5.
  for (const Step& s : {Step{0, 1, -17.0, 1.0}, Step{platform::kKeyShift, 1, -16.9, 1.1},
                        Step{platform::kKeyControl, -1, -21.0, -3.0}, Step{0, -2, -23.0, -5.0}}) {
    if (s.key) Hold(s.key, true);
    Wheel(ref.left + 5, ref.top + 5, s.notches);
    Wheel(drive.left + 50, drive.top + 50, s.notches);
    // The key is let go before the next row, which would otherwise step with the wrong modifier.
    if (s.key) Hold(s.key, false);
    // Tenths have no exact binary form, hence the small tolerance.
    EXPECT_NEAR(Value(kRefLevel), s.refLevel, 1e-9);
    EXPECT_NEAR(Value(kDriveFX), s.drive, 1e-9);
  }
}

TEST_F(FennickEditor, ReadoutsShowTheirTextsAndDiffAndGainTurnRedWhenTheMatchIsOff) {
  struct Case {
    double diffDb, pre, post;
    bool red;
  };
  // A difference counts from 3 dB on in either direction, and only with enough level on both
  // sides: 12 dB against a level of 1e-5 before or after the chain stays grey.
  for (const Case& c : {Case{3.0, 0.1, 0.1, true}, Case{-3.0, 0.1, 0.1, true}, Case{2.9, 0.1, 0.1, false},
                        Case{-2.9, 0.1, 0.1, false}, Case{12.0, 1e-5, 0.1, false}, Case{12.0, 0.1, 1e-5, false},
                        Case{0.0, 0.1, 0.1, false}})
    EXPECT_EQ(FennickReadouts::Mismatched(c.diffDb, c.pre, c.post), c.red) << c.diffDb << " " << c.pre << " " << c.post;

  BecomeReceiver();
  const IArgbColour grey(255, 212, 212, 212), red(255, 212, 64, 64);
  // Mismatch goes on, off and on again, so the colour has to come back to grey as well as turn
  // red.
  for (bool mismatch : {true, false, true}) {
    plugin->readoutHandover.Publish(Readouts(mismatch ? "6.0" : "0.0", mismatch ? "-6.0" : "0.0", mismatch));
    Ticks(2);
    const char* expected[kReadouts] = {"-2.5", "2.5", "-17.9", "-16.2", mismatch ? "6.0" : "0.0",
                                       mismatch ? "-6.0" : "0.0"};
    for (int k = 0; k < kReadouts; ++k) {
      auto* text = static_cast<ITextControl1*>(Control(kFirstReadout + k));
      EXPECT_STREQ(text->text.Get(), expected[k]) << k;
      // Only Diff and Gain, from kReadDiff on, take the red; the four loudness read-outs before
      // them stay grey in a mismatch too.
      EXPECT_EQ(text->textStyle.colour, mismatch && k >= kReadDiff ? red : grey) << k << " " << mismatch;
      EXPECT_EQ(text->textStyle.size, 21);
    }
  }
  // An unchanged set asks for no repaint.
  for (int k = 0; k < kReadouts; ++k) Control(kFirstReadout + k)->TakeRedrawFlag();
  plugin->readoutHandover.Publish(Readouts("6.0", "-6.0", true));
  Ticks(2);
  for (int k = 0; k < kReadouts; ++k) EXPECT_FALSE(Control(kFirstReadout + k)->NeedsRedraw()) << k;
}

TEST_F(FennickEditor, AReadoutPressReportsItsCodeAndANegativeCodeNothing) {
  const IFontStyle& style = Control(kFirstReadout)->textStyle;
  // A read-out that carries the help area's code, and one without a command (as Gantrel's).
  const int help = graphics->AddControl(new ITextControl1(plugin.get(), IBounds(300, 590, 340, 606), kClickHelpArea, style, "?"));
  const int silent = graphics->AddControl(new ITextControl1(plugin.get(), IBounds(350, 590, 390, 606), -1, style, "x"));
  // The count is taken before the press on the read-out with code -1, which must add no call to
  // the plug-in's record.
  const size_t calls = plugin->Calls().size();
  ClickOn(silent);
  EXPECT_FALSE(plugin->helpShown);
  EXPECT_EQ(plugin->Calls().size(), calls);
  ClickOn(help);
  EXPECT_TRUE(plugin->helpShown);
  // Greying and hiding reach a read-out through its code as through a parameter.
  graphics->SetParameterControlsGreyed(kClickHelpArea, true);
  EXPECT_TRUE(Control(help)->greyed);
  // The sender's view hides the Pre-FX Diff read-out, so finding it shown proves that the call
  // reached it by its code.
  graphics->SetParameterControlsHidden(kPreDiff, false);
  EXPECT_FALSE(Control(kFirstReadout)->hidden);
}

TEST_F(FennickEditor, TheHelpAreaShowsThePageAndAClickOnThePageHidesIt) {
  EXPECT_TRUE(Control(kHelpPage)->hidden);
  // The press sets the plug-in's state, and the page itself appears with the ticks; the same holds
  // for hiding it.
  ClickOn(kHelpArea);
  Ticks(2);
  EXPECT_FALSE(Control(kHelpPage)->hidden);
  SavePicture("fennick_help.png");
  // The page covers the help area that opened it, so while it is shown it is the page that takes
  // the press which closes it.
  ClickOn(kHelpPage);
  Ticks(2);
  EXPECT_TRUE(Control(kHelpPage)->hidden);
  // A role change closes it too.
  ClickOn(kHelpArea);
  Ticks(2);
  BecomeReceiver();
  EXPECT_TRUE(Control(kHelpPage)->hidden);
  // The help area belongs to the sender's view alone, so the receiver has neither the page nor the
  // way to it.
  EXPECT_TRUE(Control(kHelpArea)->hidden);
}

// Pictures of both views for a look, the receiver's with read-outs running.
TEST_F(FennickEditor, PaintsTheSenderAndTheReceiverView) {
  SavePicture("fennick_sender.png");
  BecomeReceiver();
  // Values unlike the defaults, a stored snapshot and a mismatch fill the picture with marks and
  // red read-outs.
  SetFromHost(kLatency, 1024);
  SetFromHost(kDriveFX, 4.5);
  SetFromHost(StoreSetFlag(2), 1);
  plugin->readoutHandover.Publish(Readouts("4.2", "-4.2", true));
  Ticks(2);
  SavePicture("fennick_receiver.png");
}

TEST_F(FennickEditor, OpensAndClosesWhileAudioRuns) {
  // The A/B switch pressed below is shown in the receiver's view alone, so the role is set before
  // the rounds begin.
  BecomeReceiver();
  RepeatWhileAudioRuns([&] {
    // The fixture already has a window open, so each round closes first and leaves a new one open
    // at its end. Nothing taken from one window is kept for the next: the control and the graphics
    // are looked up again in every round.
    Close();
    Open();
    Ticks(2);
    ClickOn(kAbfxControl);
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
  });
}

// The read-out cycle hands its sets over from the audio thread while the editor takes and paints them.
TEST_F(FennickEditor, ReadoutsHandedOverWhileTheEditorPaints) {
  BecomeReceiver();
  std::atomic<bool> running{true};
  std::thread cycle([&] {
    for (int n = 0; running; ++n) {
      // The flag changes with each set, so the colours of Diff and Gain can change while the
      // editor paints.
      FennickReadouts r = Readouts("1.0", "-1.0", n % 2 == 1);
      // A running number makes one set differ from the next; equal sets would ask for no repaint
      // and leave the painting idle.
      std::snprintf(r.texts[kReadSenderCurrent], FennickReadouts::kTextSize, "%d", n % 100);
      plugin->readoutHandover.Publish(r);
      std::this_thread::yield();
    }
  });
  // Fifty rounds of taking and painting on this thread run against the publishing thread, with no
  // lock or wait between the two in the test.
  for (int n = 0; n < 50; ++n) {
    Ticks(2);
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
  }
  running = false;
  // The thread works on this function's locals by reference and has to end before they do. After
  // the join no further set can arrive, so the last ticks settle the read-outs.
  cycle.join();
  Ticks(2);
  // This text is the same in all the sets, so the check holds whichever one the editor took last.
  EXPECT_STREQ(static_cast<ITextControl1*>(Control(kFirstReadout))->text.Get(), "-2.5");
}

}  // namespace
