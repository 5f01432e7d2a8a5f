/*
 * Checks how text is resolved to a font, measured and drawn. Measuring passes no bitmap and the
 * calc flag, and reads the size back from the rectangle, which DrawText changes in place. Drawing
 * goes to a small black bitmap, and the tests then look for the pixels that are no longer black to
 * find where the text landed and how bright it is. Glyph shapes depend on the installed fonts, so
 * positions and most sizes are compared with tolerances or with each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/CairoFontFace.h"
#include "platform/graphics/RasterCachedFont.h"
#include "platform/graphics/tests/RasterTestUtil.h"

namespace {

using namespace platform;

// The box of pixels that differ from the background.
Rect Ink(const RasterBitmap& b, uint32_t background) {
  // Starts inside out, with left and top at the far edges and right and bottom at 0, so the first
  // differing pixel sets all four sides: one at (3, 4) gives {3, 4, 4, 5}, right and bottom
  // exclusive. With no such pixel the box stays inside out, and callers check IsEmpty.
  Rect ink{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != background) ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
  return ink;
}

// The face name is left at the FontSpec default, so the tests vary only height and weight.
std::unique_ptr<RasterCachedFont> Font(int height = 12, int weight = 400) {
  FontSpec spec;
  spec.height = height;
  spec.weight = weight;
  return RasterCachedFont::Create(spec);
}

TEST(RasterText, FacesResolveToInstalledFontsElseDejaVuSans) {
  EXPECT_EQ(ResolveFontFamily("No Such Face Qx"), "DejaVu Sans");
  EXPECT_EQ(ResolveFontFamily(""), "DejaVu Sans");
  // An installed face comes back spelled as it was asked for, here in lower case.
  EXPECT_EQ(ResolveFontFamily("dejavu serif"), "dejavu serif");
  // The stand-ins scripts/setup installs.
  EXPECT_EQ(ResolveFontFamily("Droid Sans"), "Noto Sans");
  EXPECT_EQ(ResolveFontFamily("Repetition Scrolling"), "DSEG14 Classic");
  // Faces for cairo paths: one object per name and style, distinct styles apart.
  cairo_font_face_t* plain = ResolvedCairoFace("Verdana", false, FontSlant::Upright);
  ASSERT_NE(plain, nullptr);
  // The same pointer again shows that the face is kept and shared, not built for each call.
  EXPECT_EQ(ResolvedCairoFace("Verdana", false, FontSlant::Upright), plain);
  EXPECT_NE(ResolvedCairoFace("Verdana", true, FontSlant::Upright), plain);
  EXPECT_NE(ResolvedCairoFace("", false, FontSlant::Upright), nullptr);
  auto verdana = Font();
  ASSERT_TRUE(verdana);
  EXPECT_TRUE(verdana->Family() == "Verdana" || verdana->Family() == "DejaVu Sans") << verdana->Family();
}

TEST(RasterText, MeasuresLinesAndWidths) {
  auto font = Font(12);
  ASSERT_TRUE(font);
  EXPECT_NEAR(font->LineHeight(), 12, 1);
  struct Case {
    const char* text;
    unsigned flags;
    int lines;
  } cases[] = {{"Hello", 0, 1}, {"Hello\nworld", 0, 2}, {"Hello\nworld", kTextSingleLine, 1}, {"", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The rectangle starts as one pixel by one, so a right answer can only come from the text; its
    // top left corner must stay where it is.
    Rect r{5, 7, 6, 8};
    ASSERT_TRUE(font->DrawText(nullptr, c.text, -1, r, c.flags | kTextCalcRect));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.Height(), c.lines * font->LineHeight());
    if (*c.text) {
      EXPECT_GT(r.Width(), 20);
    }
  }
  Rect five{0, 0, 0, 0}, three{0, 0, 0, 0};
  font->DrawText(nullptr, "Hello", -1, five, kTextCalcRect);
  // A length of 3 measures just "Hel", while -1 runs to the terminating zero.
  font->DrawText(nullptr, "Hello", 3, three, kTextCalcRect);
  EXPECT_LT(three.Width(), five.Width());
  Rect bold{0, 0, 0, 0};
  Font(12, 700)->DrawText(nullptr, "Hello", -1, bold, kTextCalcRect);
  EXPECT_GT(bold.Width(), five.Width());
  Rect big{0, 0, 0, 0};
  Font(24)->DrawText(nullptr, "Hello", -1, big, kTextCalcRect);
  EXPECT_NEAR(big.Width(), 2 * five.Width(), 3);
  // Bytes that are no UTF-8 still measure and draw.
  Rect latin1{0, 0, 0, 0};
  // The byte e9 opens a three-byte UTF-8 sequence, but the string ends right after it.
  EXPECT_TRUE(font->DrawText(nullptr, "caf\xe9", -1, latin1, kTextCalcRect));
  EXPECT_GT(latin1.Width(), 0);
}

// A label sized to its box at one GUI scale must fit the same box scaled: a text at n times the
// height is n times as wide, to the pixel its measure rounds up.
TEST(RasterText, WidthsGrowInProportionToTheHeight) {
  const char* texts[] = {"Alerts 1", "Momentary (ML)", "Integrated (IL)", "12 dB/Oct"};
  for (int weight : {400, 700})
    for (int height : {9, 12, 14, 18}) {
      auto base = Font(height, weight);
      ASSERT_TRUE(base);
      for (int times : {2, 3}) {
        auto scaled = Font(height * times, weight);
        ASSERT_TRUE(scaled);
        for (const char* text : texts) {
          SCOPED_TRACE(std::string(text) + " at " + std::to_string(height) + " x" + std::to_string(times));
          Rect one{0, 0, 0, 0}, many{0, 0, 0, 0};
          base->DrawText(nullptr, text, -1, one, kTextCalcRect);
          scaled->DrawText(nullptr, text, -1, many, kTextCalcRect);
          // The measure rounds a true width up. If that is 40.3, one is 41; doubled it is 80.6, so
          // many is 81, which lies between 2 * 40 and 2 * 41.
          EXPECT_LE(many.Width(), times * one.Width());
          EXPECT_GE(many.Width(), times * (one.Width() - 1));
        }
      }
    }
}

TEST(RasterText, AlignsInsideTheRectangle) {
  auto font = Font(14);
  font->SetTextColour(0xffffffff);
  struct Case {
    unsigned flags;
    // A negative centreX selects another check: -1 expects the ink at the bottom right, -2 at the
    // top left.
    int centreX, centreY;  // of the ink, with a tolerance
  } cases[] = {
      {kTextSingleLine | kTextCentre | kTextVCentre, 60, 20},
      {kTextSingleLine | kTextRight | kTextBottom, -1, -1},
      {0, -2, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    auto b = rastertest::Filled(120, 40, 0xff000000);
    Rect r{0, 0, 120, 40};
    ASSERT_TRUE(font->DrawText(b.get(), "Mix", -1, r, c.flags));
    const Rect ink = Ink(*b, 0xff000000);
    ASSERT_FALSE(ink.IsEmpty());
    if (c.centreX >= 0) {
      EXPECT_NEAR((ink.left + ink.right) / 2, c.centreX, 3);
      EXPECT_NEAR((ink.top + ink.bottom) / 2, c.centreY, 3);
    } else if (c.centreX == -1) {
      // "Mix" has no descenders, so its ink ends at the baseline, some pixels above the bottom
      // edge at 40; the right edge at 120 can be met more closely.
      EXPECT_GE(ink.right, 116);
      EXPECT_GE(ink.bottom, 33);
    } else {
      EXPECT_LE(ink.left, 2);
      EXPECT_LE(ink.top, 4);
    }
  }
}

TEST(RasterText, ClipsUnlessToldNotToAndHonoursAlphaOnlyWhenAsked) {
  auto font = Font(14);
  font->SetTextColour(0x80ffffff);
  auto clipped = rastertest::Filled(100, 30, 0xff000000);
  Rect r{10, 5, 30, 25};
  ASSERT_TRUE(font->DrawText(clipped.get(), "Wide text here", -1, r, kTextSingleLine));
  const Rect ink = Ink(*clipped, 0xff000000);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 30);
  // White on black gives the low byte, blue, its highest value where a glyph covers a pixel fully,
  // so the maximum shows the alpha the text was drawn with.
  auto brightest = [](const RasterBitmap& b) {
    uint32_t v = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) v = std::max(v, b.Pixel(x, y) & 0xff);
    return int(v);
  };
  // Without the alpha flag the colour is drawn opaque, with it at its alpha.
  const int opaque = brightest(*clipped);
  EXPECT_GT(opaque, 200);

  auto loose = rastertest::Filled(100, 30, 0xff000000);
  // DrawText takes the rectangle by reference, so it is set again to give both calls the same
  // start.
  r = {10, 5, 30, 25};
  ASSERT_TRUE(font->DrawText(loose.get(), "Wide text here", -1, r, kTextSingleLine | kTextNoClip | kTextUseAlpha));
  EXPECT_GT(Ink(*loose, 0xff000000).right, 40);
  // The colour's alpha is 0x80, or 128 of 255: a fully covered pixel that was 255 when opaque
  // becomes 128.
  EXPECT_NEAR(brightest(*loose), opaque * 128 / 255, 3);

  auto empty = RasterMemBitmap::Create(0, 0);
  EXPECT_FALSE(font->DrawText(empty.get(), "x", -1, r, 0));
  EXPECT_FALSE(font->DrawText(loose.get(), nullptr, -1, r, 0));
}

}  // namespace
