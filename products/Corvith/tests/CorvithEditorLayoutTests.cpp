// The editor's controls against the layout: class, place, parameter or code and image of each, the
// skin's images at their stored sizes; the oversampling buttons, the threshold's read-out at
// every position, the scopes' drawings and curves, and the editor opened and closed while audio
// runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <typeinfo>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IParameterButton.h"
#include "framework/graphics/controls/IRadioButtonsControl_4.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/ControlRows.h"
#include "products/Corvith/CorvithEditorLayout.h"
#include "products/Corvith/controls/IFaderControlText_Mod.h"
#include "products/Corvith/controls/IScope1.h"
#include "products/Corvith/controls/IScope2.h"
#include "products/Corvith/tests/CorvithEditorFixture.h"

namespace {

using namespace corvith;
using Row = editor_testing::ControlRow;

constexpr int kNone = -1;

#define BITMAP(x, y, image) \
  { typeid(IBitmapControl), x, y, 0, 0, kNone, kNone, image, nullptr }
#define MENU(x, y, param, image) \
  { typeid(IMyPopupMenu), x, y, 0, 0, param, kNone, image, nullptr }
#define SWITCH(x, y, param) \
  { typeid(ISwitchControl), x, y, 0, 0, param, kNone, kImgSwitch, nullptr }
#define FIELD(x, y, param) \
  { typeid(IParameterButton), x, y, x + 68, y + 24, param, kNone, kNone, nullptr }
#define SMALL_FIELD(x, y, param) \
  { typeid(IParameterButton), x, y, x + 52, y + 22, param, kNone, kNone, nullptr }
#define CLICK(x, y, code, image) \
  { typeid(IClickControl), x, y, 0, 0, kNone, code, image, nullptr }
#define READOUT(left, right) \
  { typeid(ITextControl), left, 430, right, 439, kNone, kNone, kNone, nullptr }

// clang-format off
const Row kRows[] = {
    BITMAP(0, 0, kImgBackground),
    {typeid(IExtPresetMenuNew), 200, 57, 446, 83, kNone, kNone, kNone, "Preset menu"},
    {typeid(IMyHelpMenuExt), 24, 32, 192, 96, kNone, kNone, kNone, "Info"},
    MENU(462, 55, klisten_mode, kImgMonitor),
    {typeid(IRadioButtonsControl_4), 534, 57, 630, 161, kos_mode, kNone, kImgOversampling1, nullptr},
    MENU(40, 151, kin_cfg, kImgChannelMode),
    SWITCH(95, 151, kin_enable_filter),
    SMALL_FIELD(129, 152, kMB_HP),
    SMALL_FIELD(185, 152, kMB_LP),
    MENU(240, 151, kMB_SL, kImgSlope),
    MENU(309, 151, ksc_cfg, kImgDetectorSource),
    MENU(376, 151, kdet_cfg, kImgChannelMode),
    SWITCH(431, 151, kdet_enable_filter),
    SMALL_FIELD(465, 152, kDF_HP),
    SMALL_FIELD(521, 152, kDF_LP),
    MENU(576, 151, kDF_SL, kImgSlope),
    MENU(39, 218, kCL_type, kImgCompType),
    MENU(114, 218, kLDet_mode, kImgDetection),
    FIELD(191, 220, kRMS_window),
    FIELD(41, 412, klookahead),
    FIELD(116, 412, kmaxgr),
    MENU(39, 266, kGainStage_mode, kImgGainStage),
    FIELD(116, 268, kRatio),
    FIELD(191, 268, kKnee_db),
    FIELD(41, 316, kAttack_ms),
    FIELD(116, 316, kHold_ms),
    FIELD(191, 316, kRelease_ms),
    SWITCH(188, 362, kAutoRelease),
    FIELD(41, 364, kMakeupgain_db),
    SWITCH(151, 362, kAutoMakeupgain),
    CLICK(114, 365, kCommandMakeUpFromPeak, kImgMakeUpButton),
    FIELD(191, 412, kdry_wet),
    BITMAP(510, 214, kImgThresholdTrack),
    // The handle image is wider than its cap, for the read-out under it.
    {typeid(IFaderControlText_Mod), 519, 219, 559, 455, kThreshold_db, kNone, kImgThresholdHandle, "Threshold"},
    CLICK(433, 214, kCommandResetInputMeter, kImgLevelMeter),
    CLICK(471, 214, kCommandResetDetectorMeter, kImgLevelMeter),
    CLICK(549, 214, kCommandResetGainMeter, kImgGainMeter),
    CLICK(588, 214, kCommandResetOutputMeter, kImgLevelMeter),
    READOUT(445, 467), READOUT(483, 505), READOUT(561, 583), READOUT(600, 622),
    BITMAP(453, 223, kImgClipLamp), BITMAP(491, 223, kImgClipLamp), BITMAP(608, 223, kImgClipLamp),
    BITMAP(268, 212, kImgTransferBottom),
    {typeid(IScope1), 272, 216, 0, 0, kNone, kNone, kImgTransferDraw, nullptr},
    BITMAP(268, 212, kImgTransferTop),
    BITMAP(268, 375, kImgStepBottom),
    {typeid(IScope2), 272, 384, 0, 0, kNone, kNone, kImgStepDraw, nullptr},
    BITMAP(268, 375, kImgStepTop),
};
// clang-format on

class CorvithLayout : public CorvithEditorTest {
 public:
  // How many pixels of the drawing in the bounds are light (text and curves on the dark skin).
  int LightPixels(const IBounds& b, uint32_t light = 150) const {
    int n = 0;
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) {
        const uint32_t p = graphics->DrawBitmap()->Pixel(x, y);
        n += ((p >> 16) & 0xff) > light && ((p >> 8) & 0xff) > light && (p & 0xff) > light;
      }
    return n;
  }
};

TEST_F(CorvithLayout, EveryControlHasItsClassPlaceBindingAndImage) {
  ASSERT_EQ(graphics->ControlCount(), int(std::size(kRows)));
  editor_testing::ExpectControlsAsRows(*graphics, 0, kRows, EditorImages(), 1);
  const CorvithMeterControls& c = plugin->meterControls;
  for (int m = 0; m < kCorvithMeters; ++m) {
    EXPECT_EQ(c.bar[m], 34 + m);
    EXPECT_EQ(c.readout[m], 38 + m);
  }
  EXPECT_STREQ(Text(c.readout[0]), "-inf");
  EXPECT_STREQ(Text(c.readout[kGainReductionMeter]), "0.0");
  for (int l = 0; l < kCorvithLamps; ++l) EXPECT_EQ(c.lamp[l], 42 + l);
  EXPECT_EQ(c.transferScope, 46);
  EXPECT_EQ(c.stepScope, 49);
  EXPECT_EQ(Control(46), static_cast<IControl*>(plugin->transferScope));
  EXPECT_EQ(Control(49), static_cast<IControl*>(plugin->stepScope));
  // Every image of the skin is in the build, at the size and with the frames the table says.
  for (const SkinImageEntry& e : EditorImages()) {
    const ISkinImage image = LoadCachedSkinImage(*graphics, EditorImages(), e.id);
    SCOPED_TRACE(e.name);
    ASSERT_NE(image.bitmap, nullptr);
    EXPECT_EQ(image.width, e.width);
    EXPECT_EQ(image.height, e.height);
    EXPECT_EQ(image.frames, e.frames);
    EXPECT_EQ(e.height % e.frames, 0);
  }
  // The threshold's handle runs down the track from 219 to 437.
  auto* fader = static_cast<IFaderControlText_Mod*>(Control(33));
  fader->value = 1;
  EXPECT_EQ(fader->HandleBounds().top, 219);
  fader->value = 0;
  EXPECT_EQ(fader->HandleBounds().bottom, 437);
}

// Four buttons of 24 pixels side by side across the oversampling row, one factor each.
TEST_F(CorvithLayout, OversamplingButtonsSitSideBySideAndSelectTheirFactor) {
  auto* row = static_cast<IRadioButtonsControl_4*>(Control(4));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(row->buttons[k], IBounds(534 + 24 * k, 57, 558 + 24 * k, 83)) << k;
    EXPECT_EQ(row->images[k].resourceId, kImgOversampling1 + k);
    Click(546 + 24 * k, 70);
    EXPECT_EQ(Value(kos_mode), k);
  }
  plugin->IFxWrapper::Setup(48000, 512);
  EXPECT_EQ(plugin->Factor(), 8);
}

// The threshold's value and unit, at every place of the handle, the bottom one included.
TEST_F(CorvithLayout, ThresholdReadOutShowsValueAndUnitEverywhere) {
  auto* fader = static_cast<IFaderControlText_Mod*>(Control(33));
  for (double db : {-60.0, -59.9, -24.0, 0.0, 11.9, 12.0}) {
    SetFromHost(kThreshold_db, db);
    Ticks(1);
    char expected[32], shown[kReadoutTextLength + 1];
    std::snprintf(expected, sizeof expected, "%.1f dB", db);
    fader->ReadoutText(shown);
    EXPECT_STREQ(shown, expected);
    PaintAll();
    EXPECT_GT(LightPixels(fader->textBounds), 20) << db;
  }
  // With the "-INF" option the bottom of the track reads "-INF" and the unit instead.
  IFaderControlText_Mod withInf(plugin.get(), 519, 219, 218, 18, -2, kThreshold_db, fader->handleImage,
                                fader->textStyle, false, false, true);
  char shown[kReadoutTextLength + 1];
  withInf.value = 0;
  withInf.ReadoutText(shown);
  EXPECT_STREQ(shown, "-INF dB");
  withInf.value = 0.5;
  withInf.ReadoutText(shown);
  EXPECT_STREQ(shown, "12.0 dB");  // the parameter's value, not the control's
}

// The transfer curve follows the settings: ratio 4 above -20 dB puts +20 dB in at -10 dB out; the
// 45-degree line is left. The input histogram lights the strip over the level played.
TEST_F(CorvithLayout, TransferScopeDrawsTheCurveOfTheSettingsAndTheInputsLevels) {
  SetFromHost(kThreshold_db, -20);
  SetFromHost(kRatio, 4);
  Play(std::vector<double>(9600, 0.5));  // -6 dB
  PaintAll();
  IScope1& scope = *plugin->transferScope;
  EXPECT_EQ(scope.thresholdDb, -20);
  const ScopeCurve& curve = plugin->transferCurve;
  EXPECT_NEAR(curve.y[120], -20 + (curve.x[120] + 20) / 4, 0.05);
  const double g = scope.Scale();
  auto at = [&](double inDb, double outDb) {
    const int x = scope.OriginX() + int((inDb + 60) * g), y = scope.OriginY() - int((outDb + 60) * g);
    return LightPixels(IBounds(x - 1, y - 1, x + 2, y + 2), 110);
  };
  EXPECT_GT(at(10, -12.5), 0);  // on the curve
  EXPECT_GT(at(-40, -40), 0);
  EXPECT_EQ(at(10, 10), 0);  // where ratio 1 would be
  // The strip along the top, 10 pixels high: lit over the bin of -6 dB (53 of 80), dark far from
  // it.
  const LevelHistogram& in = plugin->shownHistograms.input;
  ASSERT_EQ(in.bins[53], in.largest);
  const int column = (53 * 120 + in.binCount - 1) / in.binCount;  // the first column showing bin 53
  const uint32_t lit = graphics->DrawBitmap()->Pixel(scope.OriginX() + column, scope.plotTop + 5);
  const uint32_t dark = graphics->DrawBitmap()->Pixel(scope.OriginX() + int(10 * g), scope.plotTop + 5);
  EXPECT_GT((lit >> 16) & 0xff, 150u);  // the fullest bin: red
  EXPECT_LT((dark >> 16) & 0xff, 60u);
}

// The step response is worked out on the background tick and shown when it is done: the defaults'
// 200 ms test, then a longer one after a longer attack and hold.
TEST_F(CorvithLayout, StepScopeShowsTheResponseTheBackgroundTickFinished) {
  ASSERT_TRUE(AwaitStepResponse(200));
  SetFromHost(kAttack_ms, 100);
  SetFromHost(kHold_ms, 50);
  ASSERT_TRUE(AwaitStepResponse(410));  // 10 + 200 ms at full scale, then 100 of hold and 100 of release
  const ScopeCurve& c = plugin->stepResponse;
  EXPECT_NEAR(c.y[0], 0, 1e-9);  // silence first, then full scale as the attack begins
  EXPECT_NEAR(*std::max_element(c.y, c.y + c.count), 1, 0.01);
  PaintAll();
  EXPECT_GT(LightPixels(plugin->stepScope->drawBounds), 100);
}

// The editor opened and closed again and again while blocks run, painting each time.
TEST_F(CorvithLayout, OpensAndClosesWhileAudioRuns) {
  Close();
  RepeatWhileAudioRuns([&] {
    Open();
    Ticks(1);
    PaintAll();
    Close();
  });
  Open();
}

}  // namespace
