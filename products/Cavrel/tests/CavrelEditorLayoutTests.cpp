// The editor's controls in order, for each theme and layout: class, place, parameter or command,
// image (drawn at a quarter of its stored size) against the layout; and the window's size.
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ISwitchControl_Layout.h"
#include "framework/graphics/controls/ISwitchControl_Push.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuTTScaleOS.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "products/Cavrel/controls/IMyPopupMenuGUIScale.h"
#include "products/Cavrel/controls/IMyPopupMenuTheme.h"
#include "products/Cavrel/controls/IParameterButton_Mod.h"
#include "products/Cavrel/controls/IRotateBitmapControl.h"
#include "products/Cavrel/controls/ITextEditControl.h"
#include "products/Cavrel/tests/CavrelEditorFixture.h"

namespace {

using namespace cavrel;
using editor_testing::ControlRow;

// Fills a row's parameter, command or image field where the control has none, so the comparison
// can tell "nothing" from a real index.
constexpr int kNone = editor_testing::kNoRowValue;

// The expected controls in the order the editor adds them, without the background panel. Order is
// part of the expectation, since rows are matched to controls by index. Picture controls give only
// left and top, with 0 for right and bottom; text, buttons and click areas have no picture here
// and give all four edges. Places are at 100 %.
std::vector<ControlRow> Rows(int theme, int layout) {
  const bool deluxe = theme == kDeluxe, classic = theme == kClassic, two = layout == kTwoNeedles;
  // Turns an image's role into the current theme's own image. The theme menu and the layout switch
  // further down bypass it, so their pictures are the same in every theme.
  auto id = [theme](ThemeImage image) { return ThemeImageId(theme, image); };
  auto image = [&](int x, int y, ThemeImage which) {
    return ControlRow{typeid(IBitmapControlExt), x, y, 0, 0, kNone, kNone, id(which), nullptr};
  };
  auto readout = [](int x) { return ControlRow{typeid(ITextControlExt), x, 226, x + 94, 266, kNone, kNone, kNone, nullptr}; };
  auto needle = [&](int x, ThemeImage which) {
    return ControlRow{typeid(IRotateBitmapControl), x, 36, 0, 0, kNone, kNone, id(which), nullptr};
  };
  // One meter's twelve controls, shifted right by x0, from back to front: faces, lamp, labels and
  // read-outs first, then the needles, and the frame last so that it covers the needles' edges.
  auto instrument = [&](int x0, std::vector<ControlRow>& rows) {
    for (ControlRow row : {image(x0, 36, kImgBackground), image(x0, 36, kImgPpmBackground), image(x0 + 73, 112, kImgVuInset),
                           image(x0 + 393, 142, kImgOverLamp), image(x0 + 27, 201, kImgCurrentLabel),
                           image(x0 + 343, 201, kImgMaxLabel), readout(x0 + 27), readout(x0 + 343),
                           image(x0 + 179, 166, kImgMeterMode), needle(x0, kImgRedNeedle), needle(x0, kImgNeedle),
                           image(x0, 36, kImgFrame)})
      rows.push_back(row);
  };
  auto switchRow = [&](int x, int y, int param, ThemeImage which) {
    return ControlRow{typeid(ISwitchControl_Ext), x, y, 0, 0, param, kNone, id(which), nullptr};
  };
  auto button = [](int x, int y, int param) {
    return ControlRow{typeid(IParameterButton_Mod), x, y, x + 46, y + 16, param, kNone, kNone, nullptr};
  };
  const int fpsY = deluxe ? 41 : classic ? 35 : 39, bottom = deluxe ? 288 : 275;
  std::vector<ControlRow> rows{image(0, 0, two ? kImgStripDouble : kImgStripSingle)};
  instrument(0, rows);
  // The top strip's buttons and preset menu shift with the layout; the other places in the list
  // below depend at most on the theme.
  const int buttonX = two ? 69 : 63, presetX = two ? 350 : 208;
  // Some rows share a place on purpose: the two processing menus, one for each layout, and the
  // five reference buttons, one of which shows for the meter mode. The "Reset" area covers the
  // first meter's right read-out exactly, 343 to 437.
  const std::vector<ControlRow> middle = {
      image(0, 36, kImgFrameAdd),
      {typeid(IMyPopupMenu), 179, 166, 0, 0, kMeterMode, kNone, id(kImgMeterMode), nullptr},
      {typeid(IInvisibleClickControl), 343, 226, 437, 266, kNone, kReset, kNone, nullptr},
      {typeid(IMyPopupMenuGUIScale), 31, 66, 0, 0, kGUIScale, kNone, id(kImgGuiSize), nullptr},
      {typeid(IMyPopupMenu), 377, 66, 0, 0, kProcessingMode, kNone, id(kImgProcessingMode), nullptr},
      {typeid(IMyPopupMenu), 377, 66, 0, 0, kProcessingMode1, kNone, id(kImgProcessingMode1), nullptr},
      deluxe ? switchRow(453, 74, kButtonOnOff, kImgOnOff) : switchRow(452, 73, kButtonOnOff, kImgOnOff),
      deluxe ? switchRow(453, 234, kReadoutOnOff, kImgOnOffBottom) : switchRow(452, 233, kReadoutOnOff, kImgOnOff),
      {typeid(IMyPopupMenuTheme), 58, 36, 0, 0, kTheme, kNone, kImgThemes, nullptr},
      {typeid(ISwitchControl_Layout), 450, deluxe ? 290 : 280, 0, 0, kGUILayout, kNone, kImgLayout, nullptr},
      deluxe ? switchRow(453, 154, kRedNeedleMode, kImgRedNeedleMode) : switchRow(452, 153, kRedNeedleMode, kImgRedNeedleMode),
      {typeid(IKnobMultiControlText_Stepped), 207, 249, 0, 0, kPreGainLeft, kNone, id(kImgPreGain), nullptr},
      {typeid(ITextEditControl), 343, deluxe ? 292 : 282, 443, deluxe ? 307 : 297, kLabel, kNone, kNone, nullptr},
      {typeid(ITextControlExt), 352, fpsY, 412, fpsY + 16, kNone, kNone, kNone, nullptr},
      button(332, fpsY, kFSP),
      switchRow(277, bottom, kGainLink, kImgLinkGain),
      {typeid(ISwitchControl_Push), 309, bottom, 0, 0, kGainMatch, kNone, id(kImgGainMatch), nullptr},
      button(buttonX, 9, kRefLevelPeak), button(buttonX, 9, kRefLevelEBU), button(buttonX, 9, kRefLevelRMS),
      button(buttonX, 9, kRefLevelVU), button(buttonX, 9, kRefLevelPPM), button(two ? 183 : 147, 9, kDelay),
      {typeid(IMyHelpMenuTTScaleOS), 123, deluxe ? 290 : 280, 197, deluxe ? 306 : 296, kNone, kNone, kNone, nullptr},
      {typeid(IExtPresetMenuNew), presetX, 8, presetX + 254, 28, kNone, kNone, kNone, nullptr},
  };
  for (const ControlRow& row : middle) rows.push_back(row);
  // Added with one needle too, although it starts at 472, the right edge of that window. The
  // number and order of controls are therefore the same in both layouts.
  instrument(472, rows);
  // The second meter's gain knob and "Reset" area are the first one's moved by 472: 207 becomes
  // 679 and 343 becomes 815.
  rows.push_back({typeid(IKnobMultiControlText_Stepped), 679, 249, 0, 0, kPreGainRight, kNone, id(kImgPreGain), nullptr});
  rows.push_back({typeid(IInvisibleClickControl), 815, 226, 909, 266, kNone, kReset, kNone, nullptr});
  return rows;
}

// Built as the theme and the layout say, at 100 %, after the black background panel. Each theme
// is saved as a PNG file for a look, with a tone on the needles (in the test's folder, or the one
// QF_KEEP_PNG names; then at 400 % too).
TEST_F(CavrelEditorTest, EveryControlOfEachThemeAndLayoutAsTheLayoutPlacesIt) {
  const bool keep = std::getenv("QF_KEEP_PNG") != nullptr;
  // Indexed by the theme's number, so a new theme needs its name here in the same position, or the
  // file name reads past the array.
  const char* names[] = {"white", "classic", "black", "retro", "deluxe"};
  for (int theme = 0; theme < kThemeCount; ++theme) {
    for (int layout : {kOneNeedle, kTwoNeedles}) {
      SCOPED_TRACE(testing::Message() << "theme " << theme << " layout " << layout);
      SetFromHost(kTheme, theme);
      SetFromHost(kGUILayout, layout);
      // Back to 100 % on each pass, as the 400 % picture may have left the editor enlarged.
      SetFromHost(kGUIScale, 2);
      // The black theme takes the PPM face, so the pictures show both kinds of face.
      SetFromHost(kMeterMode, theme == kBlack ? kPpm : kVu);
      // Host changes rebuild the editor only on the tick; before it the old controls would be
      // compared.
      Ticks(1);
      const std::vector<ControlRow> rows = Rows(theme, layout);
      // 1 strip, 12 for each meter, 25 between them and 2 at the end make 52 rows, and the panel
      // makes 53. A wrong count stops here, before the comparison by index.
      ASSERT_EQ(graphics->ControlCount(), int(rows.size()) + 1);
      EXPECT_EQ(typeid(*Control(0)), typeid(IPanelControl));
      editor_testing::ExpectControlsAsRows(*graphics, 1, rows, EditorImages(), 4);
      EXPECT_EQ(graphics->width, layout == kTwoNeedles ? 944 : 472);
      EXPECT_EQ(graphics->height, 308);
      for (int scale : {2, 14}) {
        if (scale == 14 && !keep) continue;
        // Without QF_KEEP_PNG only the two-needle picture at 100 % is made, one for each theme;
        // with it there are four, both layouts at both scales.
        if (scale == 14 || layout == kOneNeedle) {
          if (!keep) continue;
          SetFromHost(kGUIScale, scale);
          Ticks(1);
        }
        // Unequal levels, peaks of about -18 and -24 dBFS, set the two needles apart.
        PlayTone(0.125, 1.0, 0.06);
        PaintAll();
        // The scale's step gives the percentage: 50 + 25 * 2 is 100 and 50 + 25 * 14 is 400.
        const std::string path =
            PicturePath(dataFolder, std::string("cavrel_") + names[theme] + (layout ? "_two_" : "_one_") +
                                        std::to_string(50 + 25 * scale) + ".png");
        EXPECT_TRUE(platform::RasterSavePng(*graphics->DrawBitmap(), path));
      }
    }
  }
}

// At "400%" two needles make 3776 x 1232 pixels and one needle 1888 x 1232; every control is
// placed at four times its place.
TEST_F(CavrelEditorTest, TheWindowAndEveryControlScaleWithTheGuiScale) {
  SetFromHost(kGUIScale, 14);
  Ticks(1);
  EXPECT_EQ(graphics->width, 3776);
  EXPECT_EQ(graphics->height, 1232);
  // The second meter's right read-out: 472 + 343 is 815 before scaling.
  const IBounds knob = Control(plugin->controls.readout[3])->drawBounds;
  EXPECT_EQ(knob, IBounds(4 * 815, 4 * 226, 4 * 909, 4 * 266));
  // The needle's box ends at 4 * 580, far below the window's 1232, because its pivot lies under
  // the visible face.
  EXPECT_EQ(Control(plugin->controls.needle[0])->drawBounds, IBounds(0, 144, 1888, 2320));
  SetFromHost(kGUILayout, kOneNeedle);
  Ticks(1);
  EXPECT_EQ(graphics->width, 1888);
  EXPECT_EQ(graphics->height, 1232);
  // The host was asked for each size.
  const auto sizes = plugin->CallsOf(HostCallKind::ResizeEditor);
  // At least the change to 400 % and the one to a single needle; this also keeps back() off an
  // empty list.
  ASSERT_GE(sizes.size(), 2u);
  EXPECT_EQ(sizes.back().index, 1888);
  EXPECT_EQ(sizes.back().a, 1232);
  // Step 0 is 50 %, which halves 472 x 308.
  SetFromHost(kGUIScale, 0);
  Ticks(1);
  EXPECT_EQ(graphics->width, 236);
  EXPECT_EQ(graphics->height, 154);
}

}  // namespace
