// Tesquel's graphics table: what its graphics show at known pixels (meter bars, indicators,
// empty indices), their state counts and scaling, and the whole sheet saved as pictures.
#include <algorithm>
#include <set>
#include <string>

#include "framework/core/tests/TempFolder.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "products/Tesquel/vector/TesquelGraphics.h"
#include "products/Tesquel/vector/testing/TesquelGraphicsSheet.h"
#include "products/Tesquel/vector/tests/VectorCanvas.h"

namespace {

using namespace tesquel;

// What a meter bar shows where its cover still lies, and an over indicator in state 0.
constexpr uint32_t kCover = 0xff3e3e3eu;

// Gives each test a fresh canvas and a table already filled by BuildGraphics.
class TesquelGraphicsTest : public VectorCanvas {
 protected:
  void SetUp() override {
    VectorCanvas::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests can index the table
    // without checking it.
    ASSERT_TRUE(BuildGraphics(table));
  }
  VectorGraphicTable table;
};

TEST_F(TesquelGraphicsTest, TableShapeStateCountsAndSwitches) {
  EXPECT_EQ(table.Count(), kGraphicCount);
  // SetUp has filled this table, so a second build has to be refused.
  EXPECT_FALSE(BuildGraphics(table)) << "only into an empty table";
  // Indices that exist in the table but hold no layers; their state count is 0.
  const std::set<int> empty = {0, 3, 15, 16, 17, 18, 19, 27, 28, 29, 37, 38, 39, 42, 44, 49, 50, 51};
  const std::set<int> twoStates = {5, 6, 13, 14, 21, 35, 43, 60, 62};
  for (int i = 0; i < kGraphicCount; ++i) {
    SCOPED_TRACE(i);
    const VectorGraphic* g = table.GetItem(i);
    EXPECT_EQ(g->LayerCount() == 0, empty.count(i) == 1);
    // Indices in neither set must have exactly one state.
    EXPECT_EQ(g->StateCount(), twoStates.count(i) ? 2 : empty.count(i) ? 0 : 1);
    for (int l = 0; l < g->LayerCount(); ++l)
      for (int k = 0; k < g->Layer(l)->Count(); ++k) {
        EXPECT_FALSE(g->Layer(l)->At(k)->effectsEnabled);
        EXPECT_FALSE(g->Layer(l)->At(k)->shadowBlurEnabled);
      }
  }
  // An empty index draws nothing.
  EXPECT_FALSE(table.GetItem(0)->Draw(editor, IBounds(0, 0, 50, 50), 0, nullptr));
  // Changed gives an empty box when no pixel differs from the white that SetUp cleared to.
  EXPECT_TRUE(Changed(kWhite).IsEmpty());
  // The resize grip keeps its size, the others follow the GUI scale.
  table.SetScale(2.0, 2.0);
  EXPECT_EQ(table.GetItem(kGraphicResizeGrip)->Layer(0)->At(0)->scaleX, 1.0);
  EXPECT_EQ(table.GetItem(kGraphicHeaderBar)->Layer(0)->At(0)->scaleX, 2.0);
  // The scale must reach the font style's size too, not just the element's scale factors.
  EXPECT_EQ(table.GetItem(32)->Layer(1)->At(0)->fontStyle.size, 68);
}

// The bar is 60 rows high, so its value decides how many rows from the bottom lose their cover.
TEST_F(TesquelGraphicsTest, MeterBarsUncoverTheirZonesFromTheBottom) {
  const IBounds bar(10, 10, 26, 70);  // 16 x 60
  const struct {
    int index;
    uint32_t low, mid;
  } bars[] = {{kGraphicMeterBar, 0xffffa540u, 0xffe4d9bcu}, {kGraphicDialogueMeterBar, 0xff07daf8u, 0xff8feefcu}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.index);
    Clear(kWhite);
    table.GetItem(b.index)->DrawAnimated(editor, bar, 0.0, nullptr);
    // At 0 the cover hides the whole height, sampled here every fifth row.
    for (int y = 10; y < 70; y += 5) EXPECT_EQ(At(18, y), kCover) << "row " << y;
    // At 0.8 the cover has slid up 48 rows: the top 12 stay covered, then the second colour
    // from 80 % down to 75 %, the first colour below.
    Clear(kWhite);
    // The top 12 rows are 10 to 21, so row 15 is still covered. The second colour spans rows 22 to
    // 24, since 75 % of 60 is 45 rows and 70 - 45 = 25; row 23 falls inside it and row 30 below.
    table.GetItem(b.index)->DrawAnimated(editor, bar, 0.8, nullptr);
    EXPECT_EQ(At(18, 15), kCover);
    EXPECT_EQ(At(18, 23), b.mid);
    EXPECT_EQ(At(18, 30), b.low);
    EXPECT_EQ(At(18, 68), b.low);
    // The right bound is exclusive: column 26 lies just outside the bar and must stay white.
    EXPECT_EQ(At(26, 40), kWhite);
  }
}

TEST_F(TesquelGraphicsTest, OverIndicatorsLightInStateOne) {
  const IBounds lamp(10, 10, 26, 15);
  for (const auto& [index, lit] : {std::pair{kGraphicOverIndicator, 0xffdb693eu},
                                   std::pair{kGraphicDialogueOverIndicator, 0xffc1f5fdu}}) {
    SCOPED_TRACE(index);
    for (int state : {0, 1}) {
      // Clearing for each state keeps the pixels of the previous one from satisfying the checks.
      Clear(kWhite);
      EXPECT_TRUE(table.GetItem(index)->Draw(editor, lamp, state, nullptr));
      EXPECT_EQ(At(18, 12), state ? lit : kCover);
      // The corner pixel shows that the lamp fills its bounds right up to the edge.
      EXPECT_EQ(At(10, 10), state ? lit : kCover);
    }
  }
}

TEST_F(TesquelGraphicsTest, EveryGraphicOnOneSheetAt100And300Percent) {
  const TempFolder folder;
  for (double scale : {1.0, 3.0}) {
    SCOPED_TRACE(scale);
    table.SetScale(scale, scale);
    const int width = static_cast<int>(640 * scale);
    int height = 0;
    // The height is known only after the layout, so this comes before the canvas is made.
    const std::vector<IBounds> places = LayOutSheet(scale, width, &height);
    // Make replaces the editor and clears it to white, so the background colour has to be set
    // afterwards.
    Make(width, height);
    Clear(0xffed9c2fu);  // the RMS background
    DrawSheet(editor, table, places);
    // Each graphic drew within its place, and something of each shows.
    for (size_t i = 0; i < places.size(); ++i) {
      const IBounds& p = places[i];
      // One pixel that differs from the background is enough, and the search stops there.
      bool drawn = false;
      for (int y = p.top; y < p.bottom && !drawn; ++y)
        for (int x = p.left; x < p.right && !drawn; ++x) drawn = At(x, y) != 0xffed9c2fu;
      // Places and sheet items run in the same order, so i names the graphic that left its place
      // blank.
      EXPECT_TRUE(drawn) << "graphic " << kSheetItems[i].index;
    }
    const std::string name = scale == 1.0 ? "tesquel_graphics_100.png" : "tesquel_graphics_300.png";
    EXPECT_TRUE(platform::RasterSavePng(*editor->DrawBitmap(), PicturePath(folder.Path(), name)));
  }
}

}  // namespace
