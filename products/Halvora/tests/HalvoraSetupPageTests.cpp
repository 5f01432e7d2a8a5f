// The seven set-up pages: every bound control's place and parameter, the page panels, the
// colour-scheme buttons, and what the page controls do.
#include <string>
#include <vector>

#include "framework/graphics/vector/IFileSelectorControl_SVG.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "products/Halvora/tests/HalvoraEditorRig.h"

using namespace halvora;

namespace {

// Compares the set-up pages of the editor with tables of rectangles and parameters, then works the
// pages with mouse and host. ExpectedPage builds the list for one page, and the first test gathers
// the same records from that page's control group and compares them by position. The later tests
// check the colour-file selectors, clicks, wheel notches and the order of the meter levels. A
// change from the host needs a tick before the controls are used or their visibility is read.
struct Bound {
  int left, top, right, bottom, param;
  bool operator==(const Bound&) const = default;
};

// Returns the bound controls of one page in the order its group holds them. The caller compares
// index by index, so a rectangle pushed out of turn fails even when its numbers are right. Page 6
// is served by the default case.
std::vector<Bound> ExpectedPage(int page) {
  std::vector<Bound> b;
  switch (page) {
    case 0:
      b = {{348, 120, 412, 144, kGateMode},      {428, 120, 492, 144, kSLIntWindow},    {508, 120, 572, 144, kMLIntWindow},
           {348, 208, 412, 232, kChannelConfig}, {428, 208, 492, 232, kChannelRouting}, {508, 208, 572, 232, kUnitMode},
           {588, 208, 652, 232, kRefOffset},     {348, 296, 412, 320, kWFilterMode},    {428, 296, 492, 320, kWFilterLCFreq},
           {508, 296, 572, 320, kWFilterLCSlope}, {588, 296, 652, 320, kWFilterHCFreq}, {668, 296, 732, 320, kWFilterHCSlope}};
      break;
    case 1:
      b = {{348, 120, 412, 144, kLRangeMode}, {428, 120, 492, 144, kTruePeakMode}, {508, 120, 572, 144, kTimerMode}};
      break;
    case 2:
    case 3: {
      const int x[6] = {352, 426, 500, 592, 666, 740};
      const int rowTops[6] = {120, 156, 192, 228, 264, 300};
      // Min and max first parameters per row (0: none).
      const int alerts1[6][2] = {{63, 75}, {66, 78}, {69, 81}, {72, 84}, {0, 87}, {0, 90}};
      const int alerts2[5][2] = {{93, 0}, {96, 0}, {99, 0}, {102, 0}, {105, 0}};
      const int rows = page == 2 ? 6 : 5;
      // Each entry is the first of three consecutive parameters: mode, level and period. Row 0 of
      // page 2 puts 63, 64 and 65 at x 352, 426 and 500, then 75, 76 and 77 at 592, 666 and 740.
      for (int r = 0; r < rows; ++r)
        for (int block = 0; block < 2; ++block) {
          const int first = page == 2 ? alerts1[r][block] : alerts2[r][block];
          // A zero leaves half a row empty: the last two rows of page 2 have only the right block,
          // and page 3 has only the left one.
          if (!first) continue;
          for (int i = 0; i < 3; ++i)
            b.push_back({x[3 * block + i], rowTops[r], x[3 * block + i] + 64, rowTops[r] + 24, first + i});
        }
      break;
    }
    case 4:
      // The right half repeats the left one 200 units further on, with parameter numbers 14
      // higher. Within a half the six-row column comes first, then the scale label mode, then the
      // second column.
      for (int half = 0; half < 2; ++half) {
        const int dx = 200 * half;
        for (int r = 1; r <= 6; ++r) b.push_back({384 + dx, 130 + 32 * r, 448 + dx, 154 + 32 * r, 108 + 14 * half + r});
        b.push_back({464 + dx, 338, 528 + dx, 362, half == 0 ? kScaleLabelModeLM : kScaleLabelModePK});
        // The first step is 48 and the others 32, so these tops are listed instead of computed.
        const int tops[6] = {130, 178, 210, 242, 274, 306};
        for (int c = 0; c < 6; ++c) b.push_back({464 + dx, tops[c], 528 + dx, tops[c] + 24, 116 + 14 * half + c});
      }
      break;
    case 5:
      // Parameter numbers fall from left to right: row 0 holds 142, 141, 140 and 139, and each row
      // below is 4 higher.
      for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) b.push_back({384 + 72 * c, 114 + 32 * r, 448 + 72 * c, 138 + 32 * r, 142 + 4 * r - c});
      // A single control in a seventh row: 114 + 32 * 6 is 306.
      b.push_back({384, 306, 448, 330, 137});
      break;
    default: {
      for (int i = 0; i < 3; ++i) b.push_back({348 + 80 * i, 120, 412 + 80 * i, 144, kExportDecimalFormat + i});
      // Three cells finish the row begun by the export settings, then come rows of nine and seven.
      // Together they take parameters 166 to 184.
      const int cells[19][2] = {{618, 120}, {663, 120}, {708, 120}, {348, 170}, {393, 170}, {438, 170}, {483, 170},
                                {528, 170}, {573, 170}, {618, 170}, {663, 170}, {708, 170}, {348, 220}, {393, 220},
                                {438, 220}, {483, 220}, {528, 220}, {573, 220}, {618, 220}};
      for (int i = 0; i < 19; ++i) b.push_back({cells[i][0], cells[i][1], cells[i][0] + 32, cells[i][1] + 24, 166 + i});
      break;
    }
  }
  return b;
}

TEST_F(HalvoraEditorTest, EveryPageHoldsItsControlsWhereTheLayoutPutsThem) {
  const auto& ui = fx().Controls();
  for (int page = 0; page < kSetupPages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::vector<int>& group = ui.setupPageGroups[page];
    // The panel is the group's first entry, and front() on an empty vector is undefined, so the
    // test stops here if there is none.
    ASSERT_FALSE(group.empty());
    const IControl* panel = editor()->GetControl(group.front());
    EXPECT_EQ(panel->drawBounds, IBounds(320, 56, 812, 372));
    std::vector<Bound> bound;
    for (int index : group) {
      const IControl* c = editor()->GetControl(index);
      // A negative index marks a control bound to no parameter, such as a panel or a label, which
      // the tables leave out.
      if (c->paramIndex >= 0)
        bound.push_back({c->drawBounds.left, c->drawBounds.top, c->drawBounds.right, c->drawBounds.bottom, c->paramIndex});
    }
    const std::vector<Bound> expected = ExpectedPage(page);
    // An ASSERT, since the loop below indexes both lists up to the expected size.
    ASSERT_EQ(bound.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(bound[i], expected[i]) << "control " << i << ": parameter " << bound[i].param << " at "
                                       << bound[i].left << "," << bound[i].top;
    }
  }
  EXPECT_EQ(ui.gui1PanelIndex, ui.setupPageGroups[4].front());
  EXPECT_EQ(ui.gui2PanelIndex, ui.setupPageGroups[5].front());
  // No page reaches "LM Over Level", "Peak Over Level", "RVC11" or "RVC13".
  for (const auto& group : ui.setupPageGroups)
    for (int index : group) {
      const int p = editor()->GetControl(index)->paramIndex;
      EXPECT_TRUE(p != kLMOverLevel && p != kPeakOverLevel && p != kFirstReadoutColour && p != kFirstReadoutColour + 2);
    }
  auto* version = dynamic_cast<ITextControl_SVG1*>(editor()->GetControl(ui.versionControlIndex));
  // rfind with start position 0 returns 0 only if the text begins with this prefix, so whatever
  // follows "Build: " may vary.
  EXPECT_EQ(std::string(version->text.Get()).rfind("V2.0.5 Build: ", 0), 0u);
}

TEST_F(HalvoraEditorTest, ColourSchemeButtonsSendTheirCodesWithTheirFiles) {
  const auto& ui = fx().Controls();
  const struct {
    IFileSelectorControl_SVG* selector;
    int code, mode;
    const char* extension;
  } selectors[] = {{ui.loudnessColoursLoadSelector, kLoadLoudnessMeterColours, 0, "mcls"},
                   {ui.loudnessColoursSaveSelector, kSaveLoudnessMeterColours, 1, "mcls"},
                   {ui.peakColoursLoadSelector, kLoadPeakMeterColours, 0, "mcls"},
                   {ui.peakColoursSaveSelector, kSavePeakMeterColours, 1, "mcls"},
                   {ui.readoutColoursLoadSelector, kLoadReadoutColours, 0, "gcls"},
                   {ui.readoutColoursSaveSelector, kSaveReadoutColours, 1, "gcls"}};
  for (const auto& s : selectors) {
    ASSERT_NE(s.selector, nullptr);
    // Mode 0 goes with the load codes and mode 1 with the save codes. The loudness and peak meters
    // share one file extension, while the read-outs have their own.
    EXPECT_EQ(s.selector->notifyAfter, s.code);
    EXPECT_EQ(s.selector->dialogMode, s.mode);
    EXPECT_STREQ(s.selector->extension.Get(), s.extension);
    EXPECT_STREQ(s.selector->folder.Get(), fx().ProductDataFolder().Get());
  }
}

TEST_F(HalvoraEditorTest, PageControlsChangeTheirParameters) {
  Open();
  SetFromHost(kSetup, 1);
  SetFromHost(kSetupPage, 6);
  // The tick lets the editor take up the page the host has just chosen, before the click below
  // lands on it.
  Ticks(1);
  EXPECT_EQ(fx().csvExport[0], 1);
  Click(634, 132);  // "IL" check box
  EXPECT_EQ(fx().csvExport[0], 0);
  Click(634, 132);
  EXPECT_EQ(fx().csvExport[0], 1);
  // The tabs choose the page.
  Click(320 + 64 * 2 + 30, 384);
  EXPECT_EQ(fx().setupPage, 2);
  Ticks(1);
  EXPECT_FALSE(Hidden(fx().Controls().setupPageGroups[2].front()));
  EXPECT_TRUE(Hidden(fx().Controls().setupPageGroups[6].front()));
  // A wheel notch over "IL Min Level" moves it by one step, and by a tenth with Shift.
  const double level = fx().ParameterAt(kFirstAlert + 1)->value;
  // The point lies in the cell from 426 to 490 by 120 to 144, the level of the first alert. It
  // works only while page 2 is showing.
  Wheel(458, 132, 1);
  EXPECT_NEAR(fx().ParameterAt(kFirstAlert + 1)->value, level + 1.0, 1e-9);
  // Off, the page ignores the mouse.
  SetFromHost(kSetup, 0);
  Ticks(1);
  Wheel(458, 132, 1);
  // Still one step above the start, so the second notch changed nothing.
  EXPECT_NEAR(fx().ParameterAt(kFirstAlert + 1)->value, level + 1.0, 1e-9);
}

TEST_F(HalvoraEditorTest, LevelsDraggedWithTheMouseKeepTheirOrder) {
  // "LM Split2 Level" entered onto "LM Split1 Level" (-9) while the mouse is held ends a tenth below it.
  editor()->mouseDown = true;
  editor()->EnterValueOnBoundControls(kMeterSplitLM2, fx().ParameterAt(kMeterSplitLM2)->PlainToNormalized(-9.0));
  editor()->mouseDown = false;
  EXPECT_NEAR(fx().meterLevel[3], -9.1, 1e-9);
  // The corrected level must reach the parameter as well as the field, or host and meter would
  // show different values.
  EXPECT_NEAR(fx().ParameterAt(kMeterSplitLM2)->value, -9.1, 1e-9);
}

}  // namespace
