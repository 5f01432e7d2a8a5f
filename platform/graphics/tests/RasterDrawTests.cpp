/*
 * Pins down the software drawing calls by their pixels: small bitmaps are filled with a known
 * colour, drawn on, and compared with values worked out by hand. Colours are 32-bit words with
 * alpha in the top byte, then red, green and blue. The drawing calls return true when they had
 * something to draw, and false when the input is null or empty or the shape lies wholly outside.
 * Tests that write pixels through Row call MarkDirty before drawing from the bitmap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/tests/RasterTestUtil.h"

namespace {

using namespace platform;
using rastertest::At;
using rastertest::Filled;
using rastertest::Near;

::testing::AssertionResult PixelIs(const RasterBitmap& b, int x, int y, uint32_t expected, int tolerance = 1) {
  // Returns an AssertionResult instead of a bool, so that a failure names the pixel and both
  // colours in hex.
  const uint32_t got = At(b, x, y);
  if (Near(got, expected, tolerance)) return ::testing::AssertionSuccess();
  char text[96];
  std::snprintf(text, sizeof text, "pixel (%d, %d) is %08x, expected %08x", x, y, got, expected);
  return ::testing::AssertionFailure() << text;
}

TEST(RasterBitmap, SizesAndEmptyBitmaps) {
  // Zero by zero is a valid, empty bitmap, whereas a negative side or one above kMaxSide yields no
  // bitmap at all.
  auto empty = RasterMemBitmap::Create(0, 0);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_EQ(RasterMemBitmap::Create(-1, 4), nullptr);
  EXPECT_EQ(RasterMemBitmap::Create(4, RasterMemBitmap::kMaxSide + 1), nullptr);
  auto odd = RasterMemBitmap::Create(3, 2, 16);
  ASSERT_TRUE(odd);
  // Three pixels take 12 bytes, so the row has to be padded to reach a multiple of 16.
  EXPECT_EQ(odd->Stride() % 16, 0);
  EXPECT_EQ(odd->Pixel(0, 0), 0u);
  EXPECT_EQ(odd->Pixel(3, 0), 0u);  // outside reads as nothing

  auto full = Filled(4, 4, 0xff102030);
  // An empty bitmap on either side is refused with false, as is a null one.
  EXPECT_FALSE(RasterBlit(full.get(), empty.get(), 0, 0, 0, 0, 4, 4, 1.0f, kRasterCopy));
  EXPECT_FALSE(RasterBlit(empty.get(), full.get(), 0, 0, 0, 0, 4, 4, 1.0f, kRasterCopy));
  EXPECT_FALSE(RasterFillRect(empty.get(), 0, 0, 4, 4, 0xffffffff, 1.0f, kRasterCopy));
  EXPECT_FALSE(RasterBlit(nullptr, full.get(), 0, 0, 0, 0, 4, 4, 1.0f, kRasterCopy));
}

TEST(RasterBlit, ClipsToBothBitmaps) {
  // Source 4 x 4: column x has red = 10 * (x + 1), row y has green = 10 * (y + 1).
  auto src = RasterMemBitmap::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src->Row(y)[x] = 0xff000000u | uint32_t(10 * (x + 1)) << 16 | uint32_t(10 * (y + 1)) << 8;
  src->MarkDirty();

  // The changed rectangle is what remains after clipping to both bitmaps. Starting at source -1,
  // -1 with size 4, the first row and column have no source, so the copy covers 1 to 3 each way,
  // written {1, 1, 4, 4}.
  struct Case {
    int dx, dy, sx, sy, w, h;
    bool drawn;
    Rect changed;  // in the 6 x 6 destination
  } cases[] = {
      {1, 1, 0, 0, 4, 4, true, {1, 1, 5, 5}},
      {-2, 0, 0, 0, 4, 4, true, {0, 0, 2, 4}},    // off the destination's left edge
      {0, 0, -1, -1, 4, 4, true, {1, 1, 4, 4}},   // starts before the source
      {4, 4, 0, 0, 4, 4, true, {4, 4, 6, 6}},     // past the destination's far corner
      {0, 0, 2, 3, 10, 10, true, {0, 0, 2, 1}},   // wider than what the source holds
      {6, 0, 0, 0, 4, 4, false, {}},              // beyond the destination
      {0, 0, 4, 0, 4, 4, false, {}},              // beyond the source
      {-10, -10, 20, 20, 4, 4, false, {}},        // outside both
      {0, 0, 0, 0, 0, 4, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " from " << c.sx << "," << c.sy);
    // Each case starts on a fresh destination, so a pixel changed outside the expected rectangle
    // shows up as not blue.
    auto dest = Filled(6, 6, 0xff0000ff);
    EXPECT_EQ(RasterBlit(dest.get(), src.get(), c.dx, c.dy, c.sx, c.sy, c.w, c.h, 1.0f, kRasterCopy), c.drawn);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        // Maps a destination pixel back to its source: with dx = -2, column 0 comes from source
        // column 2 and must have red 10 * (2 + 1) = 30.
        const int sx = x - c.dx + c.sx, sy = y - c.dy + c.sy;
        const uint32_t expected = c.changed.Contains(x, y) ? 0xff000000u | uint32_t(10 * (sx + 1)) << 16 | uint32_t(10 * (sy + 1)) << 8
                                                           : 0xff0000ffu;
        // The tolerance is 0 because an opaque copy at full opacity has nothing to round. ASSERT
        // stops at the first wrong pixel.
        ASSERT_TRUE(PixelIs(*dest, x, y, expected, 0));
      }
  }
}

// Some expected values by hand: a quarter of 0xc8 is 200 * 0.25 = 50 = 0x32; adding half of 0x30
// to 0x40 gives 64 + 24 = 88 = 0x58; dodging 0x40 by 0x80 gives 64 * 255 / (255 - 128), about 129
// = 0x81. Dodging by black divides by the full 255 and so changes nothing.
TEST(RasterBlit, BlendModesOnKnownPixels) {
  struct Case {
    const char* name;
    uint32_t dest, source;
    int mode;
    float opacity;
    uint32_t expected;
  } cases[] = {
      {"copy", 0xff0000ff, 0xffff0000, kRasterCopy, 1.0f, 0xffff0000},
      {"copy ignores source alpha", 0xff0000ff, 0x80ff0000, kRasterCopy, 1.0f, 0xff800000},
      {"copy at a quarter", 0xff000000, 0xffc8c8c8, kRasterCopy, 0.25f, 0xff323232},
      {"copy with alpha", 0xff0000ff, 0x80ff0000, kRasterCopy | kRasterUseAlpha, 1.0f, 0xff80007f},
      {"copy with alpha at half", 0xff000000, 0xffc8c8c8, kRasterCopy | kRasterUseAlpha, 0.5f, 0xff646464},
      {"add", 0xff404040, 0xff303030, kRasterAdd, 1.0f, 0xff707070},
      {"add saturates", 0xffc0c0c0, 0xff808080, kRasterAdd, 1.0f, 0xffffffff},
      {"add at half", 0xff404040, 0xff303030, kRasterAdd, 0.5f, 0xff585858},
      {"add with alpha", 0xff404040, 0x80606060, kRasterAdd | kRasterUseAlpha, 1.0f, 0xff707070},
      {"dodge", 0xff404040, 0xff808080, kRasterDodge | kRasterUseAlpha, 1.0f, 0xff818181},
      {"dodge saturates", 0xff808080, 0xff808080, kRasterDodge | kRasterUseAlpha, 1.0f, 0xffffffff},
      {"dodge by black keeps", 0xff405060, 0xff000000, kRasterDodge | kRasterUseAlpha, 1.0f, 0xff405060},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dest = Filled(2, 2, c.dest);
    auto src = Filled(2, 2, c.source);
    ASSERT_TRUE(RasterBlit(dest.get(), src.get(), 0, 0, 0, 0, 2, 2, c.opacity, c.mode));
    EXPECT_TRUE(PixelIs(*dest, 1, 1, c.expected, 2));
    // Fills blend the same way as a blit of that colour.
    auto filled = Filled(2, 2, c.dest);
    ASSERT_TRUE(RasterFillRect(filled.get(), 0, 0, 2, 2, c.source, c.opacity, c.mode));
    // Leaves out the one case with a translucent source and no kRasterUseAlpha; there the fill has
    // to succeed, but its colour is not compared with the blit's.
    if (c.source >> 24 == 0xff || (c.mode & kRasterUseAlpha)) {
      EXPECT_TRUE(PixelIs(*filled, 0, 0, c.expected, 2));
    }
    // So do boxes filled together, whatever path they take.
    auto boxes = Filled(2, 2, c.dest);
    // Two columns side by side, so the pixels checked below, (0, 0) and (1, 1), come from
    // different boxes.
    const Rect halves[] = {{0, 0, 1, 2}, {1, 0, 2, 2}};
    ASSERT_TRUE(RasterFillRects(boxes.get(), halves, 2, c.source, c.opacity, c.mode));
    if (c.source >> 24 == 0xff || (c.mode & kRasterUseAlpha)) {
      EXPECT_TRUE(PixelIs(*boxes, 0, 0, c.expected, 2));
      EXPECT_TRUE(PixelIs(*boxes, 1, 1, c.expected, 2));
    }
  }
}

TEST(RasterFillRects, BoxesLandOnceWhereTheyOverlapAndNothingOutside) {
  auto dest = Filled(8, 4, 0xff000000);
  // In order: two boxes sharing columns 2 and 3, one hanging over the lower left corner, one
  // beyond the right edge, and one of no width.
  const Rect boxes[] = {{0, 0, 4, 2}, {2, 0, 6, 2}, {-5, 3, 2, 9}, {20, 0, 30, 4}, {5, 3, 5, 4}};
  ASSERT_TRUE(RasterFillRects(dest.get(), boxes, 5, 0x80ffffff, 1.0f, kRasterCopy | kRasterUseAlpha));
  // Half white over black gives about 0x80. A second layer would raise it to about 0xc0, so
  // equality with this value proves a single layer.
  const uint32_t half = At(*dest, 0, 0);
  EXPECT_TRUE(Near(half, 0xff808080, 1));
  EXPECT_EQ(At(*dest, 3, 1), half);  // where the first two overlap: once
  EXPECT_EQ(At(*dest, 5, 0), half);
  EXPECT_EQ(At(*dest, 6, 0), 0xff000000u);
  EXPECT_EQ(At(*dest, 1, 3), half);      // the part of the third inside
  EXPECT_EQ(At(*dest, 5, 3), 0xff000000u);  // an empty box draws nothing
  // The last two boxes alone leave nothing to draw, so the call returns false. A null list does
  // too, whatever its count.
  EXPECT_FALSE(RasterFillRects(dest.get(), boxes + 3, 2, 0xffffffff, 1.0f, kRasterCopy));
  EXPECT_FALSE(RasterFillRects(dest.get(), nullptr, 3, 0xffffffff, 1.0f, kRasterCopy));
}

TEST(RasterScaledBlit, NearestAndBilinear) {
  auto src = RasterMemBitmap::Create(2, 1);
  src->Row(0)[0] = 0xff000000;
  src->Row(0)[1] = 0xffc8c8c8;
  src->MarkDirty();

  auto nearest = Filled(4, 2, 0xff0000ff);
  // The destination rectangle comes first, then the source one: 2 by 1 pixels are stretched to 4
  // by 2. Columns 1 and 2 are checked because the colour changes between them.
  ASSERT_TRUE(RasterScaledBlit(nearest.get(), src.get(), 0, 0, 4, 2, 0, 0, 2, 1, 1.0f, kRasterCopy));
  for (int y = 0; y < 2; ++y) {
    EXPECT_TRUE(PixelIs(*nearest, 1, y, 0xff000000, 0));
    EXPECT_TRUE(PixelIs(*nearest, 2, y, 0xffc8c8c8, 0));
  }
  // Bilinear: destination pixel centres 0.5..3.5 sample source x 0.25..1.75.
  auto smooth = Filled(4, 1, 0xff0000ff);
  ASSERT_TRUE(RasterScaledBlit(smooth.get(), src.get(), 0, 0, 4, 1, 0, 0, 2, 1, 1.0f, kRasterCopy | kRasterBilinear));
  // The outer samples, at 0.25 and 1.75, lie beyond the source pixel centres at 0.5 and 1.5 and
  // take the edge colour unmixed.
  EXPECT_TRUE(PixelIs(*smooth, 0, 0, 0xff000000, 1));
  // Sampled at 0.75, a quarter of the way between the centres: 200 * 0.25 = 50 = 0x32. The next
  // one, at 1.25, gets 150 = 0x96.
  EXPECT_TRUE(PixelIs(*smooth, 1, 0, 0xff323232, 2));
  EXPECT_TRUE(PixelIs(*smooth, 2, 0, 0xff969696, 2));
  EXPECT_TRUE(PixelIs(*smooth, 3, 0, 0xffc8c8c8, 1));
  // A fractional source rectangle: the right half of the source stretched over everything.
  auto half = Filled(4, 1, 0xff0000ff);
  ASSERT_TRUE(RasterScaledBlit(half.get(), src.get(), 0, 0, 4, 1, 1.0, 0.0, 1.0, 1.0, 1.0f, kRasterCopy));
  EXPECT_TRUE(PixelIs(*half, 0, 0, 0xffc8c8c8, 0));

  // Three ways to have nothing to draw: a destination past the right edge, a source rectangle past
  // the source's end, and a source of no width.
  EXPECT_FALSE(RasterScaledBlit(half.get(), src.get(), 4, 0, 4, 1, 0, 0, 2, 1, 1.0f, kRasterCopy));
  EXPECT_FALSE(RasterScaledBlit(half.get(), src.get(), 0, 0, 4, 1, 2.0, 0, 2, 1, 1.0f, kRasterCopy));
  EXPECT_FALSE(RasterScaledBlit(half.get(), src.get(), 0, 0, 4, 1, 0, 0, 0, 1, 1.0f, kRasterCopy));
}

TEST(RasterRotatedBlit, QuarterTurnClockwise) {
  // Left half red, right half blue; a quarter turn clockwise puts red on top.
  auto src = RasterMemBitmap::Create(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) src->Row(y)[x] = x < 2 ? 0xffff0000 : 0xff0000ff;
  src->MarkDirty();
  auto dest = Filled(8, 8, 0xff000000);
  // The angle is in degrees, and the image's middle goes to 4, 4. The turned 4 by 2 image covers
  // columns 3 and 4 and rows 2 to 5, so the checks take its top right and bottom left pixels.
  ASSERT_TRUE(RasterRotatedBlit(dest.get(), src.get(), 4.0, 4.0, 90.0, 1.0f, kRasterCopy));
  EXPECT_TRUE(PixelIs(*dest, 4, 2, 0xffff0000, 0));
  EXPECT_TRUE(PixelIs(*dest, 3, 5, 0xff0000ff, 0));
  EXPECT_TRUE(PixelIs(*dest, 1, 4, 0xff000000, 0));  // the turned image is 2 wide
  EXPECT_FALSE(RasterRotatedBlit(dest.get(), src.get(), 40.0, 40.0, 30.0, 1.0f, kRasterCopy));
}

TEST(RasterShapes, LinesIncludeBothEndsAndSplitFractions) {
  auto dest = Filled(8, 4, 0xff000000);
  // The last argument turns antialiasing on; without it the pixels on the line get the full colour
  // and their neighbours none.
  ASSERT_TRUE(RasterLine(dest.get(), 1, 1, 5, 1, 0xffffffff, 1.0f, kRasterCopy, false));
  EXPECT_TRUE(PixelIs(*dest, 0, 1, 0xff000000, 0));
  for (int x = 1; x <= 5; ++x) EXPECT_TRUE(PixelIs(*dest, x, 1, 0xffffffff, 0)) << x;
  EXPECT_TRUE(PixelIs(*dest, 6, 1, 0xff000000, 0));
  EXPECT_TRUE(PixelIs(*dest, 3, 0, 0xff000000, 0));

  // A vertical antialiased line half way between columns 2 and 3 covers each by half.
  auto frac = Filled(6, 6, 0xff000000);
  // Whole coordinates mean pixel centres here, so x = 2.5 falls between two columns and each gets
  // half of 200, which is 100 = 0x64.
  ASSERT_TRUE(RasterLine(frac.get(), 2.5, 1, 2.5, 4, 0xffc8c8c8, 1.0f, kRasterCopy, true));
  EXPECT_TRUE(PixelIs(*frac, 2, 2, 0xff646464, 3));
  EXPECT_TRUE(PixelIs(*frac, 3, 2, 0xff646464, 3));
  EXPECT_TRUE(PixelIs(*frac, 4, 2, 0xff000000, 0));

  // Opacity applies to lines as to fills.
  auto dim = Filled(6, 3, 0xff000000);
  ASSERT_TRUE(RasterLine(dim.get(), 0, 1, 5, 1, 0xffc8c8c8, 0.5f, kRasterCopy, false));
  EXPECT_TRUE(PixelIs(*dim, 2, 1, 0xff646464, 1));
  EXPECT_TRUE(PixelIs(*dim, 2, 0, 0xff000000, 0));

  // Both ends and all between them lie outside the 8 by 4 bitmap.
  EXPECT_FALSE(RasterLine(dest.get(), 20, 20, 30, 30, 0xffffffff, 1.0f, kRasterCopy, true));
}

TEST(RasterShapes, TrianglesAndDiscs) {
  auto dest = Filled(12, 12, 0xff000000);
  // The slanted side runs where x + y = 10, so (2, 2) is inside with a sum of 4 and (9, 9) outside
  // with 18.
  ASSERT_TRUE(RasterTriangle(dest.get(), 0, 0, 10, 0, 0, 10, 0xff00ff00, 1.0f, kRasterCopy));
  EXPECT_TRUE(PixelIs(*dest, 2, 2, 0xff00ff00, 0));
  EXPECT_TRUE(PixelIs(*dest, 9, 9, 0xff000000, 0));

  auto disc = Filled(21, 21, 0xff000000);
  ASSERT_TRUE(RasterDisc(disc.get(), 10, 10, 5.0, 0xffff0000, 1.0f, kRasterCopy, true));
  EXPECT_TRUE(PixelIs(*disc, 10, 10, 0xffff0000, 0));
  EXPECT_TRUE(PixelIs(*disc, 13, 13, 0xffff0000, 0));  // 4.24 from the centre
  EXPECT_TRUE(PixelIs(*disc, 15, 15, 0xff000000, 0));  // 7.07
  EXPECT_TRUE(PixelIs(*disc, 16, 10, 0xff000000, 0));
  // The edge pixel is partly covered only when antialiased.
  const uint32_t edge = At(*disc, 15, 10);
  EXPECT_GT((edge >> 16) & 255, 0u);
  EXPECT_LT((edge >> 16) & 255, 255u);

  // A radius of 0 draws nothing, as does a disc out of the bitmap's reach.
  EXPECT_FALSE(RasterDisc(disc.get(), 10, 10, 0.0, 0xffff0000, 1.0f, kRasterCopy, true));
  EXPECT_FALSE(RasterDisc(disc.get(), 100, 10, 5.0, 0xffff0000, 1.0f, kRasterCopy, true));
}

TEST(RasterArc, RunsClockwiseFromTheTop) {
  // Half a circle from twelve through three to six o'clock: the right side, not the left.
  auto b = Filled(21, 21, 0xff000000);
  // Angles are in radians, unlike the degrees of RasterRotatedBlit, with 0 at the top.
  ASSERT_TRUE(RasterArc(b.get(), 10, 10, 6.0, 0.0, M_PI, 0xffffffff, 1.0f, kRasterCopy, false));
  // (14, 6) is 5.66 from the centre, close enough to the radius of 6 to belong to the line. The
  // centre itself, in the second list, stays black because the arc is not filled.
  for (const auto& [x, y] : {std::pair{10, 4}, {14, 6}, {16, 10}, {14, 14}}) EXPECT_TRUE(PixelIs(*b, x, y, 0xffffffff, 0));
  for (const auto& [x, y] : {std::pair{6, 6}, {4, 10}, {6, 14}, {10, 10}}) EXPECT_TRUE(PixelIs(*b, x, y, 0xff000000, 0));
  // An end before the start goes back counter-clockwise: from three to twelve o'clock.
  auto back = Filled(21, 21, 0xff000000);
  // Going clockwise from three o'clock would light the lower half and the left side, so the black
  // pixels at (14, 14) and (6, 14) prove the direction.
  ASSERT_TRUE(RasterArc(back.get(), 10, 10, 6.0, M_PI / 2, 0.0, 0xffffffff, 1.0f, kRasterCopy, false));
  EXPECT_TRUE(PixelIs(*back, 14, 6, 0xffffffff, 0));
  EXPECT_TRUE(PixelIs(*back, 6, 14, 0xff000000, 0));
  EXPECT_TRUE(PixelIs(*back, 14, 14, 0xff000000, 0));
  EXPECT_FALSE(RasterArc(b.get(), 100, 10, 5.0, 0, 1, 0xffffffff, 1.0f, kRasterCopy, false));
  EXPECT_FALSE(RasterArc(b.get(), 10, 10, 0.0, 0, 1, 0xffffffff, 1.0f, kRasterCopy, false));
}

TEST(RasterRoundedRect, OutlinesTheEdgesAndRoundsTheCorners) {
  auto b = Filled(20, 20, 0xff000000);
  // The arguments are left, top, width, height and corner radius, so the last column is 2 + 12 - 1
  // = 13 and the last row 3 + 10 - 1 = 12.
  ASSERT_TRUE(RasterRoundedRect(b.get(), 2, 3, 12, 10, 4, 0xffffffff, 1.0f, kRasterCopy, false));
  EXPECT_TRUE(PixelIs(*b, 8, 3, 0xffffffff));    // top edge
  EXPECT_TRUE(PixelIs(*b, 8, 12, 0xffffffff));   // bottom edge
  EXPECT_TRUE(PixelIs(*b, 2, 8, 0xffffffff));    // left edge
  EXPECT_TRUE(PixelIs(*b, 13, 8, 0xffffffff));   // right edge
  EXPECT_TRUE(PixelIs(*b, 8, 8, 0xff000000));    // inside stays
  EXPECT_TRUE(PixelIs(*b, 2, 3, 0xff000000));    // the corner is cut
  EXPECT_TRUE(PixelIs(*b, 14, 8, 0xff000000));   // nothing beyond the width
  auto square = Filled(8, 8, 0xff000000);
  // With radius 0 the corners belong to the outline: the first pixel is (1, 1) and the last is 1 +
  // 6 - 1 = 6 on both axes.
  ASSERT_TRUE(RasterRoundedRect(square.get(), 1, 1, 6, 6, 0, 0xffff0000, 1.0f, kRasterCopy, false));
  EXPECT_TRUE(PixelIs(*square, 1, 1, 0xffff0000));
  EXPECT_TRUE(PixelIs(*square, 6, 6, 0xffff0000));
  EXPECT_FALSE(RasterRoundedRect(square.get(), 10, 10, 4, 4, 1, 0xffff0000, 1.0f, kRasterCopy, false));
  EXPECT_FALSE(RasterRoundedRect(square.get(), 1, 1, 0, 4, 1, 0xffff0000, 1.0f, kRasterCopy, false));
}

TEST(RasterForeignBitmap, DrawsFromMemoryItDoesNotOwn) {
  uint32_t pixels[2 * 3] = {0xff0000ff, 0x80000080, 0, 0, 0xffff0000, 0};  // premultiplied, 3 rows of 2
  // The arguments after the memory are width, height and bytes per row: two pixels of 4 bytes make
  // 8. The array has to outlive the wrapper, which does not copy it.
  auto wrapped = RasterForeignBitmap::Create(reinterpret_cast<unsigned char*>(pixels), 2, 3, 8);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->Pixel(0, 2), 0xffff0000u);
  auto dest = Filled(4, 4, 0xff00ff00);
  ASSERT_TRUE(RasterBlit(dest.get(), wrapped.get(), 1, 1, 0, 0, 2, 3, 1.0f, kRasterCopy | kRasterUseAlpha));
  EXPECT_TRUE(PixelIs(*dest, 1, 1, 0xff0000ff));
  // Blue is premultiplied and goes in as 0x80, while the green beneath keeps 255 - 128 = 127 =
  // 0x7f.
  EXPECT_TRUE(PixelIs(*dest, 2, 1, 0xff007f80, 2));  // half blue over green
  EXPECT_TRUE(PixelIs(*dest, 1, 2, 0xff00ff00));     // transparent keeps the destination
  EXPECT_TRUE(PixelIs(*dest, 1, 3, 0xffff0000));
  EXPECT_EQ(RasterForeignBitmap::Create(nullptr, 2, 2, 8), nullptr);
  // Three pixels would need 12 bytes a row and only 8 are given, so no bitmap is made.
  EXPECT_EQ(RasterForeignBitmap::Create(reinterpret_cast<unsigned char*>(pixels), 3, 2, 8), nullptr);  // row too short
}

}  // namespace
