// The editor's controls against the layout (class, place, parameter, image and frames of each),
// the routing switch's greying, the VU meter's buttons and read-outs from the meter hand-over,
// and the editor opened and closed while audio runs. One test saves the painted editor.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <typeinfo>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IFaderControlText.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/IRadioButtonsControl_4.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "products/Stalvik/StalvikEditorLayout.h"
#include "products/Stalvik/tests/StalvikEditorFixture.h"
#include "products/Stalvik/tests/StalvikSignals.h"

using namespace stalvik;
using namespace stalvik_test;

namespace {

// Marks a row without a parameter or without an image. It is also compared directly with the
// control's paramIndex, so an unbound control has to hold -1 there.
constexpr int kNone = -1;

// One control of the list: its class, its top-left corner (and for the controls placed by a
// rectangle its bottom-right one), the bound parameter and the image.
struct Row {
  // A reference to the type's static type_info, which lives as long as the program; it also means
  // that a Row can't be assigned to once made.
  const std::type_info& type;
  // A right or bottom of 0 means "not given", and the test then leaves that edge unchecked.
  int left, top, right, bottom;
  int param, image;
};

// These macros put 0 in right and bottom, for controls placed by their top-left corner alone.
// BITMAP also leaves out the parameter.
#define KNOB(x, y, p, img) {typeid(IKnobMultiControlText_New), x, y, 0, 0, p, img}
#define STEPPED(x, y, p, img) {typeid(IKnobMultiControlText_Stepped), x, y, 0, 0, p, img}
#define SWITCH(x, y, p, img) {typeid(ISwitchControl), x, y, 0, 0, p, img}
#define BITMAP(x, y, img) {typeid(IBitmapControl), x, y, 0, 0, kNone, img}

// Row i describes control i, so the order is part of the expectation. Other tests address controls
// by these positions (45 and 54 for the Pre/Post switches, 56 to 61 for the slot menus, 62 for the
// VU buttons), so a row added in the middle shifts every number after it.
const Row kRows[] = {
    BITMAP(0, 0, kImgBackground),
    {typeid(IMyHelpMenuExt), 0, 0, 144, 32, kNone, kNone},
    {typeid(IExtPresetMenuNew), 229, 5, 492, 28, kNone, kNone},
    SWITCH(274, 630, kos_mode, kImgOs),
    SWITCH(202, 75, kBypass, kImgButton),
    SWITCH(329, 630, kPhase, kImgPhase),
    STEPPED(520, 181, kInVolume, kImgKnobBigBlack),
    {typeid(IFaderControlText), 527, 290, 0, 290 + 388 + 3, kOutVolume, kImgFader},
    SWITCH(436, 630, kAnalogoffon, kImgAnalogSwitch),
    SWITCH(501, 39, kGate_offon, kImgLed),
    STEPPED(286, 67, kGate_thres, kImgKnobBlue),
    KNOB(367, 67, kGate_attack, kImgKnobBlue),
    KNOB(447, 67, kGate_hold, kImgKnobBlue),
    KNOB(528, 67, kGate_release, kImgKnobBlue),
    STEPPED(609, 67, kGate_range, kImgKnobBlue),
    SWITCH(413, 42, kGate_rangemode, kImgGateMode),
    BITMAP(347, 39, kImgLamp),
    SWITCH(202, 497, kAllEQ_offon, kImgButton),
    SWITCH(166, 41, kFilterHF_offon, kImgLed),
    SWITCH(65, 41, kFilterHF_type, kImgHfType),
    KNOB(20, 65, kFilterHF_freq, kImgKnobRed),
    STEPPED(99, 55, kFilterHF_gain, kImgKnobBigGrey),
    SWITCH(235, 146, kFilterHMF_offon, kImgLed),
    KNOB(20, 169, kFilterHMF_freq, kImgKnobRed),
    STEPPED(99, 159, kFilterHMF_gain, kImgKnobBigGrey),
    KNOB(189, 170, kFilterHMF_q, kImgKnobGrey),
    SWITCH(235, 251, kFilterMF_offon, kImgLed),
    KNOB(20, 274, kFilterMF_freq, kImgKnobRed),
    STEPPED(99, 264, kFilterMF_gain, kImgKnobBigGrey),
    KNOB(189, 275, kFilterMF_q, kImgKnobGrey),
    SWITCH(235, 356, kFilterLMF_offon, kImgLed),
    KNOB(20, 379, kFilterLMF_freq, kImgKnobRed),
    STEPPED(99, 369, kFilterLMF_gain, kImgKnobBigGrey),
    KNOB(189, 380, kFilterLMF_q, kImgKnobGrey),
    SWITCH(166, 460, kFilterLF_offon, kImgLed),
    SWITCH(65, 461, kFilterLF_type, kImgLfType),
    KNOB(20, 484, kFilterLF_freq, kImgKnobRed),
    STEPPED(99, 474, kFilterLF_gain, kImgKnobBigGrey),
    SWITCH(6, 643, kFilterHP_offon, kImgLed),
    KNOB(30, 594, kFilterHP_freq, kImgKnobBlue),
    SWITCH(8, 567, kFilterHP_slope, kImgHpSlope),
    SWITCH(166, 643, kFilterLP_offon, kImgLed),
    KNOB(111, 594, kFilterLP_freq, kImgKnobBlue),
    SWITCH(146, 567, kFilterLP_slope, kImgLpSlope),
    SWITCH(304, 328, kComp_offon, kImgLed),
    SWITCH(309, 364, kComp_prepost, kImgSwitch),
    SWITCH(429, 364, kComp_softhard, kImgSwitch),
    STEPPED(351, 398, kComp_thres, kImgKnobBigGrey),
    KNOB(285, 544, kComp_attack, kImgKnobGrey),
    KNOB(354, 544, kComp_release, kImgKnobGrey),
    KNOB(425, 544, kComp_ratio, kImgKnobGrey),
    STEPPED(285, 447, kComp_makeupgain, kImgKnobBlue),
    KNOB(425, 447, kComp_mix, kImgKnobBlue),
    KNOB(201, 570, kSat_val, kImgKnobRed),
    SWITCH(385, 630, kSatMode, kImgSaturationSwitch),
    SWITCH(635, 154, kRoutingOffOn, kImgRoutingLed),
    {typeid(IMyPopupMenu), 623, 271, 0, 0, kRoutingPos0, kImgRoutingMenu},
    {typeid(IMyPopupMenu), 623, 331, 0, 0, kRoutingPos1, kImgRoutingMenu},
    {typeid(IMyPopupMenu), 623, 391, 0, 0, kRoutingPos2, kImgRoutingMenu},
    {typeid(IMyPopupMenu), 623, 451, 0, 0, kRoutingPos3, kImgRoutingMenu},
    {typeid(IMyPopupMenu), 623, 511, 0, 0, kRoutingPos4, kImgRoutingMenu},
    {typeid(IMyPopupMenu), 623, 571, 0, 0, kRoutingPos5, kImgRoutingMenu},
    {typeid(IRadioButtonsControl_4), 298, 291, 490, 331, kVUMeter_mode, kImgVuButton},
    BITMAP(285, 158, kImgVuBase),
    {typeid(ITextControlExt), 304, 256, 340, 268, kNone, kNone},
    BITMAP(285, 158, kImgVuPeakNeedle),
    BITMAP(285, 158, kImgVuNeedle),
    BITMAP(451, 256, kImgLamp),
    BITMAP(285, 158, kImgVuGlass),
};

// Finds the image a control draws, whichever member its class keeps it in. The casts also match
// derived classes, so the first fitting branch decides. Switches and popup menus have no branch of
// their own and must come through one of these base classes. The pointer leads into the control
// and is valid only as long as the control is; null means that no branch fits.
const ISkinImage* ImageOf(const IControl* c) {
  if (auto* p = dynamic_cast<const IKnobMultiControlText_New*>(c)) return &p->image;
  if (auto* p = dynamic_cast<const IFaderControlText*>(c)) return &p->handleImage;
  if (auto* p = dynamic_cast<const IRadioButtonsControl_4*>(c)) return &p->images[0];
  if (auto* p = dynamic_cast<const IBitmapControl*>(c)) return &p->image;
  return nullptr;
}

class StalvikEditor : public StalvikEditorTest {
 public:
  // The cast is unchecked and relies on peakTextControl naming an ITextControlExt, which the
  // layout test confirms for control 64. The text belongs to the control, so read it again after
  // further ticks.
  const char* Readout() const { return static_cast<ITextControlExt*>(Control(plugin->peakTextControl))->text.Get(); }
  // Audio through the plug-in, then the editor's ticks: the meters show what it published last.
  void Play(double amplitude, int frames = 4800) {
    // Both channels get the same 1 kHz sine. The default 4800 frames are a tenth of a second, run
    // as ten blocks of 480; tests that need levels to settle ask for more.
    const std::vector<double> x = Sine(1000, amplitude, frames, 48000);
    RunBlocks(*plugin, {x, x}, 2, 480);
    Ticks(2);
  }
};

}  // namespace

TEST_F(StalvikEditor, EveryControlHasItsClassPlaceParameterImageAndFrames) {
  // Has to be fatal: with more controls than rows, the loop would read past the end of kRows.
  ASSERT_EQ(graphics->ControlCount(), int(std::size(kRows)));
  for (int i = 0; i < graphics->ControlCount(); ++i) {
    const Row& row = kRows[i];
    const IControl* c = Control(i);
    SCOPED_TRACE("control " + std::to_string(i) + " at " + std::to_string(row.left) + ", " + std::to_string(row.top));
    EXPECT_EQ(typeid(*c), row.type);
    EXPECT_EQ(c->drawBounds.left, row.left);
    EXPECT_EQ(c->drawBounds.top, row.top);
    if (row.bottom != 0) {
      EXPECT_EQ(c->drawBounds.bottom, row.bottom);
    }
    if (row.right != 0) {
      EXPECT_EQ(c->drawBounds.right, row.right);
    }
    EXPECT_EQ(c->paramIndex, row.param);
    const ISkinImage* image = ImageOf(c);
    // Rows without an image are done here, after class, place and parameter; what follows
    // dereferences the image and its entry.
    if (row.image == kNone) continue;
    ASSERT_NE(image, nullptr);
    const EditorImage* entry = FindEditorImage(row.image);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(image->resourceId, row.image);
    EXPECT_EQ(image->frames, entry->frames);
    EXPECT_EQ(image->width, entry->width) << entry->name;  // drawn as it is stored
    EXPECT_EQ(image->height, entry->height) << entry->name;
    ASSERT_NE(image->bitmap, nullptr) << entry->name;  // in the build, at a size that holds its frames
    // The frames are stacked in one strip of equal heights, so the total must divide evenly; a
    // remainder would let the frames drift out of step.
    EXPECT_EQ(image->height % image->frames, 0) << entry->name;
    // Controls of these classes are exactly one frame in size: a strip 40 high with 2 frames needs
    // a control 20 high. The other classes are left out of this check.
    if (row.type == typeid(ISwitchControl) || row.type == typeid(IBitmapControl) ||
        row.type == typeid(IMyPopupMenu)) {
      EXPECT_EQ(c->drawBounds.Width(), image->width);
      EXPECT_EQ(c->drawBounds.Height(), image->height / image->frames);
    }
  }
  // Two image numbers, one picture: the routing LED and the other LEDs resolve to the same name.
  EXPECT_STREQ(FindEditorImage(kImgRoutingLed)->name, FindEditorImage(kImgLed)->name);
  // 201 frames split the needle's travel from 0 to 1 into steps of 0.005, so the 0 dB mark at
  // 0.745 is a whole number of them, 149.
  EXPECT_EQ(FindEditorImage(kImgVuNeedle)->frames, 201);
  EXPECT_EQ(FindEditorImage(kImgKnobRed)->frames, 101);
  // The plug-in reaches its meter controls through these stored positions, so they have to agree
  // with the rows of kRows.
  EXPECT_EQ(plugin->vuNeedleControl, 66);
  EXPECT_EQ(plugin->peakNeedleControl, 65);
  EXPECT_EQ(plugin->overLampControl, 67);
  EXPECT_EQ(plugin->peakTextControl, 64);
  EXPECT_EQ(plugin->gateLampControl, 16);
  // The four VU buttons 48 pixels apart.
  const auto* vu = static_cast<const IRadioButtonsControl_4*>(Control(62));
  // Left edges at 298, 346, 394 and 442; the fourth button then ends at 490, the right edge of the
  // row in kRows.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(vu->buttons[k].left, 298 + 48 * k);
}

// The skin is large: a second instance draws from the bitmaps the first decoded, and they outlive
// the instance that decoded them.
TEST_F(StalvikEditor, ASecondInstanceSharesTheDecodedImagesOfTheFirst) {
  StalvikPtr second = Make();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->editor->ControlCount(), graphics->ControlCount());
  // Counts the comparisons really made, as controls without an image are skipped; otherwise a run
  // that found no images at all would pass.
  int shared = 0;
  for (int i = 0; i < graphics->ControlCount(); ++i) {
    const ISkinImage* mine = ImageOf(Control(i));
    if (!mine) continue;
    EXPECT_EQ(ImageOf(second->editor->GetControl(i))->bitmap, mine->bitmap) << "control " << i;
    ++shared;
  }
  EXPECT_GT(shared, 50);
  // Only the address is kept, to be compared later. After the second instance is gone, the third
  // must be given this same bitmap rather than a fresh copy.
  const platform::RasterBitmap* background = ImageOf(Control(0))->bitmap;
  second.reset();
  StalvikPtr third = Make();
  EXPECT_EQ(ImageOf(third->editor->GetControl(0))->bitmap, background);
}

TEST_F(StalvikEditor, TheRoutingSwitchGreysTheSlotMenusOrThePrePostSwitches) {
  // Control numbers, not parameters. The two checks below tie 45 and 54 to their parameters, so a
  // shifted layout fails there first.
  const int slots[kSlots] = {56, 57, 58, 59, 60, 61}, prePost[2] = {45, 54};
  EXPECT_EQ(Control(45)->paramIndex, kComp_prepost);
  EXPECT_EQ(Control(54)->paramIndex, kSatMode);
  // On and off again, so that the greying is shown to be undone as well as applied. The two groups
  // are opposites: in either state one is greyed and the other is live. The last value, 0, leaves
  // the slot menus greyed for the click below.
  for (int routed : {0, 1, 0}) {
    Set(*plugin, kRoutingOffOn, routed);
    Ticks(2);
    for (int s : slots) EXPECT_EQ(Control(s)->greyed, routed == 0) << routed;
    for (int p : prePost) EXPECT_EQ(Control(p)->greyed, routed == 1) << routed;
  }
  // Greyed, a slot menu ignores a press: no menu, no edit reaches the host.
  plugin->ClearCalls();
  // Inside the first slot's menu, whose corner is at 623, 271.
  Click(630, 280);
  EXPECT_TRUE(EditCalls(kRoutingPos0).empty());
  // A greyed Pre/Post switch too, after the routing switch came on.
  Set(*plugin, kRoutingOffOn, 1);
  Ticks(2);
  const double before = Value(kComp_prepost);
  // Inside the compressor's Pre/Post switch, whose corner is at 309, 364.
  Click(315, 370);
  EXPECT_EQ(Value(kComp_prepost), before);
}

TEST_F(StalvikEditor, TheThirdVuButtonShowsTheGainReductionAtTheNextUpdate) {
  plugin->IFxWrapper::Setup(48000, 480);
  Set(*plugin, kVUMeter_mode, kVuInput);
  Set(*plugin, kComp_offon, 1);
  Set(*plugin, kComp_thres, -30);
  Set(*plugin, kComp_ratio, 10);
  // Half a second, so that the meter and the compressor have time to settle before the needle is
  // read.
  Play(0.5, 24000);
  const double inputNeedle = Control(plugin->vuNeedleControl)->value;
  EXPECT_GT(inputNeedle, 0.745);  // -6 dBFS is +12 over the reference
  // The third button starts at 298 + 2 x 48 = 394, so this lands ten pixels inside it.
  Click(394 + 10, 291 + 10);
  EXPECT_EQ(Value(kVUMeter_mode), kVuGainReduction);
  // The mode runs from 0 to 3, so the third of the four choices, 2, is 2/3 of the way.
  EXPECT_DOUBLE_EQ(plugin->ParameterAt(kVUMeter_mode)->PlainToNormalized(Value(kVUMeter_mode)), 2.0 / 3);
  EXPECT_EQ(Control(plugin->vuNeedleControl)->value, inputNeedle);  // until the next update
  // 2400 frames are 50 ms, two meter periods of 25 ms, so at least one new reading reaches the
  // needle.
  Play(0.5, 2400);
  const double reduction = Control(plugin->vuNeedleControl)->value;
  EXPECT_LT(reduction, 0.745);  // below 0 dB: the gain is reduced
  // The needle shows a reading published earlier, while GainReductionDb is asked now, hence a
  // tolerance of 0.05 of the travel instead of equality.
  EXPECT_NEAR(reduction, plugin->vuScale.PlainToNormalized(plugin->GainReductionDb()), 0.05);
}

TEST_F(StalvikEditor, TheReadoutAndLampsFollowTheMeterUpdates) {
  plugin->IFxWrapper::Setup(48000, 480);
  EXPECT_EQ(Control(plugin->overLampControl)->value, 0.0);
  EXPECT_STREQ(Readout(), "-144.0");
  // Ticks alone must not change the read-out: with no audio run there is no reading to take, and
  // the starting text stays.
  Ticks(3);  // nothing published yet
  EXPECT_STREQ(Readout(), "-144.0");
  const struct {
    int mode;
    double amplitude;
    bool over;
    const char* text;  // null: a number
  } cases[] = {
      {kVuInput, 0.0, false, "-INF"},  {kVuInput, 1.0, true, nullptr},      {kVuOutput, 1.0, true, nullptr},
      {kVuOutput, 0.02, false, nullptr}, {kVuGainReduction, 1.0, false, nullptr}, {kVuGate, 1.0, false, nullptr},
  };
  for (const auto& c : cases) {
    Set(*plugin, kVUMeter_mode, c.mode);
    // Half a second for each case lets the lamp and the levels leave the state of the case before,
    // as from full scale to 0.02 on the output.
    Play(c.amplitude, 24000);
    SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.amplitude));
    // The lamp belongs to the input and output modes: the last two cases play the same full-scale
    // tone and must leave it dark.
    EXPECT_EQ(Control(plugin->overLampControl)->value, c.over ? 1.0 : 0.0);
    if (c.text) {
      EXPECT_STREQ(Readout(), c.text);
    } else {
      double shown = 0;
      ASSERT_EQ(std::sscanf(Readout(), "%lf", &shown), 1) << Readout();
      const StalvikMeterReadings& r = plugin->meterHandover.Current();
      char expected[32];
      // The text must be the peak of the reading handed over last, rounded to one decimal, so both
      // sides are compared as strings.
      std::snprintf(expected, sizeof expected, "%.1lf", r.peakDb);
      EXPECT_STREQ(Readout(), expected);
    }
  }
  // Bypassed, both needles drop to 0 and the read-out shows "-INF".
  Set(*plugin, kVUMeter_mode, kVuOutput);
  Play(1.0, 4800);
  // First shown above 0, and the same tone plays on after the switch, so the drop below comes from
  // the bypass and not from silence.
  EXPECT_GT(Control(plugin->vuNeedleControl)->value, 0.0);
  Set(*plugin, kBypass, 1);
  Play(1.0, 4800);
  EXPECT_EQ(Control(plugin->vuNeedleControl)->value, 0.0);
  EXPECT_EQ(Control(plugin->peakNeedleControl)->value, 0.0);
  EXPECT_EQ(Control(plugin->overLampControl)->value, 0.0);
  EXPECT_STREQ(Readout(), "-INF");
}

// Closing, opening, ticking and dragging repeat while audio runs, so that the editor's life cycle
// overlaps with processing.
TEST_F(StalvikEditor, OpensAndClosesWhileAudioRuns) {
  plugin->IFxWrapper::Setup(48000, 256);
  plugin->SetActive(true);
  RepeatWhileAudioRuns([&] {
    Close();
    // A fatal assertion inside Open would return only from Open; the wrapper makes it end this
    // round too, before anything touches an editor that did not open.
    ASSERT_NO_FATAL_FAILURE(Open());
    Ticks(3);
    // Starts inside the out-volume fader, whose corner is at 527, 290, so the mouse works on a
    // control bound to a parameter.
    Drag(547, 300, 0, 4);
  });
}

// The painted editor as a PNG file, for a look, after a second of audio through busy modules.
TEST_F(StalvikEditor, PaintsTheWholeEditor) {
  plugin->IFxWrapper::Setup(48000, 480);
  // Only the first entry spells out std::pair; the braced ones after it take their type from it.
  // The values are plain ones, not normalised.
  for (const auto& [index, plain] : {std::pair{kGate_offon, 1.0}, {kComp_offon, 1.0}, {kFilterHMF_offon, 1.0},
                                     {kFilterMF_gain, 4.5}, {kSat_val, 40.0}, {kVUMeter_mode, 1.0}})
    Set(*plugin, index, plain);
  plugin->PushParametersToGui();  // what a host's change shows on the controls
  Play(0.3, 48000);
  graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
  const platform::RasterBitmap* bitmap = graphics->DrawBitmap();
  ASSERT_NE(bitmap, nullptr);
  // The bitmap has to match the editor's own size, one pixel to each unit of the layout, so the
  // saved picture shows all of it unscaled.
  EXPECT_EQ(bitmap->Width(), Stalvik::kEditorWidth);
  EXPECT_EQ(bitmap->Height(), Stalvik::kEditorHeight);
  const std::string path = PicturePath(dataFolder, "stalvik_editor.png");
  EXPECT_TRUE(platform::RasterSavePng(*bitmap, path));
  std::printf("saved %s\n", path.c_str());
}
