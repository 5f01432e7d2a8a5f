/*
 * Checks the small value types of the graphics core against tables of inputs and expected results:
 * rectangles, colours, font styles, key codes, blend modes and resize layouts. No window is opened
 * and the tests share no state, so they can run in any order. Most walk a local table in a loop
 * and attach the row's input to the failure message. The layout tests compare whole rectangles, so
 * they lean on the IBounds behaviour checked first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/graphics/core/ColourFromHexTextAlpha.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IBlendSpec.h"
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IFontStyle.h"
#include "framework/graphics/core/IKeyCode.h"
#include "framework/graphics/core/IMouseKeys.h"
#include "framework/graphics/core/IResizeLayout.h"

namespace {

// Rectangles that only touch meet in one of zero width, but those with a gap between them give the
// empty value, not a reversed rectangle. In a union the empty value adds nothing: joined with (3,
// 4, 5, 6) it does not pull the result towards the origin.
TEST(IBounds, IntersectUnionAndContainment) {
  const IBounds empty;
  struct Case {
    IBounds a, b, intersection, onion;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}, {0, 0, 20, 10}},  // a shared edge: zero width, not empty
      {{0, 0, 10, 10}, {11, 0, 20, 10}, empty, {0, 0, 20, 10}},
      {{5, 5, 20, 20}, {0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 20, 20}},
      {{0, 0, 10, 10}, empty, empty, {0, 0, 10, 10}},
      {empty, {3, 4, 5, 6}, empty, {3, 4, 5, 6}},
      {{-8, -8, -2, -2}, {-4, -4, 4, 4}, {-4, -4, -2, -2}, {-8, -8, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.left << "," << c.a.top << "," << c.a.right << "," << c.a.bottom << " with "
                                    << c.b.left << "," << c.b.top << "," << c.b.right << "," << c.b.bottom);
    EXPECT_EQ(IBounds::Intersect(c.a, c.b), c.intersection);
    EXPECT_EQ(IBounds::Union(c.a, c.b), c.onion);
  }
  EXPECT_FALSE(IBounds::Intersect({0, 0, 10, 10}, {10, 0, 20, 10}).IsEmpty());
  // Zero width alone does not make a rectangle empty.
  EXPECT_FALSE(IBounds(0, 0, 0, 5).IsEmpty());

  // The left and top edges belong to the rectangle, the right and bottom ones do not, so (29, 39)
  // is the last point inside.
  const IBounds b{10, 20, 30, 40};
  EXPECT_TRUE(b.Contains(10, 20));
  EXPECT_TRUE(b.Contains(29, 39));
  EXPECT_FALSE(b.Contains(30, 25));  // right edge is outside
  EXPECT_FALSE(b.Contains(15, 40));  // bottom edge is outside
  EXPECT_FALSE(empty.Contains(0, 0));
}

TEST(IArgbColour, HexTextsAndPackings) {
  struct Case {
    const char* text;
    int alpha;
    IArgbColour expected;
  } cases[] = {
      {"#c5c6c7", 255, {255, 197, 198, 199}},
      {"#fff", 128, {128, 0, 15, 255}},
      {"#", 40, {40, 0, 0, 0}},
      {"", 255, {255, 0, 0, 0}},
      {nullptr, 255, {255, 0, 0, 0}},
      {"x12zz34", 255, {255, 0, 0, 0x12}},  // the first character is skipped, reading stops at z
      {"#A0B0C0", 0, {0, 0xa0, 0xb0, 0xc0}},
      {"#1FFFFFF", 255, {255, 0xff, 0xff, 0xff}},
      {"#FFFFFFFFFF", 255, {255, 0xff, 0xff, 0xff}},
      {"#12345678", 255, {255, 0x34, 0x56, 0x78}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    // The digits are read as one number whose low 24 bits give the colour. "#fff" is therefore
    // 0x000fff, that is red 0, green 15 and blue 255, not white, and "#12345678" keeps only
    // 345678.
    EXPECT_EQ(ColourFromHexText(c.text, c.alpha), c.expected);
  }
  // The always-defined form: no text is opaque black whatever the alpha; the rest reads alike.
  const Case always[] = {
      {"#ed9c2f", 255, {255, 237, 156, 47}},
      {"", 64, {255, 0, 0, 0}},
      {nullptr, 64, {255, 0, 0, 0}},
      {"ff0000", 255, {255, 15, 0, 0}},  // the first digit is taken for the "#"
      {"#", 64, {64, 0, 0, 0}},
      {"#FFFFFFFFFF", 255, {255, 0xff, 0xff, 0xff}},
  };
  for (const Case& c : always) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    // "ff0000" loses its first digit and reads as 0x0f0000, so red is 15. A lone "#" counts as
    // text and keeps its alpha of 64, unlike the empty and null rows.
    EXPECT_EQ(ColourFromHexTextAlpha(c.text, c.alpha), c.expected);
  }
  EXPECT_EQ(IArgbColour(), IArgbColour(255, 0, 0, 0));
  const IArgbColour c{0x80, 0x11, 0x22, 0x33};
  // The raster form has alpha in the top byte, then red, green and blue. The Windows form reverses
  // the colours and drops alpha.
  EXPECT_EQ(c.ToRaster(), 0x80112233u);
  EXPECT_EQ(c.ToWindows(), 0x332211u);
}

TEST(IFontStyle, DefaultsAndTheFontItAsksFor) {
  const IFontStyle plain;
  EXPECT_STREQ(plain.face, "Verdana");
  EXPECT_EQ(plain.colour, IArgbColour(255, 0, 0, 0));
  EXPECT_EQ(plain.entryBackground, IArgbColour(255, 255, 255, 255));
  EXPECT_EQ(plain.entryText, IArgbColour(255, 0, 0, 0));
  EXPECT_EQ(plain.vertical, 0);
  EXPECT_EQ(plain.font, nullptr);

  const IArgbColour red{255, 255, 0, 0};
  const IFontStyle longFace(15, &red, "A face name far longer than thirty-one characters", 1, 2, 90, 3);
  // Longer face names are cut to 31 characters, still terminated.
  EXPECT_EQ(std::strlen(longFace.face), 31u);
  EXPECT_EQ(longFace.colour, red);
  const platform::FontSpec spec = longFace.MakeFontSpec();
  EXPECT_EQ(spec.height, 15);
  // The style holds degrees, the font request tenths of a degree: 90 becomes 900.
  EXPECT_EQ(spec.escapement, 900);

  // Style 1 gives bold (700) and 2 italic. An unknown quality such as 9 falls back to
  // NotAntialiased, not to Default, which belongs to 0.
  struct Case {
    int style, quality;
    int weight;
    bool italic;
    platform::FontQuality expected;
  } cases[] = {
      {0, 0, 400, false, platform::FontQuality::Default},
      {2, 1, 400, true, platform::FontQuality::NotAntialiased},
      {1, 2, 700, false, platform::FontQuality::Antialiased},
      {0, 3, 400, false, platform::FontQuality::ClearType},
      {0, 9, 400, false, platform::FontQuality::NotAntialiased},
  };
  for (const Case& c : cases) {
    const platform::FontSpec s = IFontStyle(12, nullptr, nullptr, c.style, 0, 0, c.quality).MakeFontSpec();
    EXPECT_EQ(s.weight, c.weight);
    EXPECT_EQ(s.italic, c.italic);
    EXPECT_EQ(s.quality, c.expected) << c.quality;
  }
}

// Digits and letters form one unbroken run of codes: '0' to '9' give 5 to 14, and 'A' to 'Z'
// follow with 15 to 40. Lower-case 'a' is not a letter's virtual key, so it translates to KEY_NONE
// like the other keys without a code.
TEST(IKeyCode, VirtualKeysTranslate) {
  struct Case {
    int vk, code;
  } cases[] = {{32, KEY_SPACE}, {38, KEY_UPARROW}, {40, KEY_DOWNARROW}, {37, KEY_LEFTARROW}, {39, KEY_RIGHTARROW},
               {'0', 5},        {'9', 14},         {'A', 15},           {'Z', 40},           {13, KEY_NONE},
               {'a', KEY_NONE}, {112, KEY_NONE}};
  for (const Case& c : cases) EXPECT_EQ(KeyCodeFromVirtualKey(c.vk), c.code) << c.vk;

  platform::MouseState m;
  m.right = m.control = true;
  const IMouseKeys keys = IMouseKeys::FromMouse(m, true);
  // The weights give each flag its own bit, so one comparison covers all six: 26 means that R, C
  // and A are set and the others are not.
  EXPECT_EQ(keys.L + 2 * keys.R + 4 * keys.S + 8 * keys.C + 16 * keys.A + 32 * keys.W, 2 + 8 + 16);
}

// Only mode 1 copies without alpha. Modes without a meaning of their own, here 0 and 7, act like a
// missing spec: a copy with alpha.
TEST(IBlendSpec, ModesMapToTheRasterKit) {
  using namespace platform;
  struct Case {
    int mode, raster;
  } cases[] = {{1, kRasterCopy},
               {2, kRasterAdd | kRasterUseAlpha},
               {3, kRasterDodge | kRasterUseAlpha},
               {0, kRasterCopy | kRasterUseAlpha},
               {7, kRasterCopy | kRasterUseAlpha}};
  for (const Case& c : cases) EXPECT_EQ(IBlendSpec(c.mode, 0.25f).RasterMode(), c.raster) << c.mode;
  EXPECT_EQ(IBlendSpec::RasterModeOf(nullptr), kRasterCopy | kRasterUseAlpha);
  EXPECT_EQ(IBlendSpec::WeightOf(nullptr), 1.0f);
  const IBlendSpec dim(2, 0.25f);
  EXPECT_EQ(IBlendSpec::WeightOf(&dim), 0.25f);
}

// Fills the position-and-size set and leaves the selector at its default, which picks that set.
// Each value pairs a number with a mode.
IResizeLayout Set0(IResizeValue l, IResizeValue t, IResizeValue w, IResizeValue h) {
  IResizeLayout r;
  r.left = l, r.top = t, r.width = w, r.height = h;
  return r;
}

TEST(IResizeLayout, ResolvesEachModeAndSet) {
  // Selector 1 picks the second set, which gives four edges instead of a position and a size.
  IResizeLayout edges;
  edges.selector = 1;
  edges.left1 = {-100, 1};  // from the right: (-100 + 400) x 1.5
  edges.top1 = {10, 3};
  edges.right1 = {-10, 1};
  edges.bottom1 = {-20, 2};
  // Every value here is valid, so the empty result comes from the unknown selector alone.
  IResizeLayout bad = Set0({1, 3}, {1, 3}, {1, 3}, {1, 3});
  bad.selector = 2;

  struct Case {
    const char* name;
    IResizeLayout layout;
    IBounds expected;
  } cases[] = {
      {"scaled", Set0({10, 3}, {20, 3}, {33, 3}, {7, 3}), {15, 25, 15 + 49, 25 + 8}},
      {"anchored", Set0({-50, 1}, {-30, 2}, {20, 0}, {10, 0}), {525, 262, 545, 272}},
      {"passed through", Set0({10, 0}, {20, 1}, {30, 2}, {40, 7}), {10, 20, 40, 60}},  // mode 1 is x only, 2 y only
      {"edges", edges, {450, 12, 585, 275}},
      {"negative truncates toward zero", Set0({-3, 3}, {-3, 3}, {5, 3}, {5, 3}), {-4, -3, 3, 3}},
      {"selector 2", bad, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Mode 3 scales: 33 x 1.5 = 49.5 becomes 49. Mode 1 across and mode 2 down first add the
    // parent's size: (-50 + 400) x 1.5 = 525 and (-30 + 240) x 1.25 = 262.5, cut to 262. Other
    // modes pass the number through unscaled. Fractions are dropped towards zero, so -4.5 becomes
    // -4, not -5.
    EXPECT_EQ(c.layout.Resolve(400, 240, 1.5, 1.25), c.expected);
  }
  const IResizeLayout fromBounds = IResizeLayout::FromBounds({10, 20, 110, 70});
  EXPECT_EQ(fromBounds.width.value, 100);
  EXPECT_EQ(fromBounds.height.mode, 3);
  // FromBounds uses mode 3 throughout, which ignores the parent's size, so zeros will do here. The
  // width of 100 doubles to 200, and 20 + 200 = 220.
  EXPECT_EQ(fromBounds.Resolve(0, 0, 2.0, 2.0), IBounds(20, 40, 220, 140));
}

TEST(IResizeLayout, FrameBoundsOfSkinImages) {
  struct Case {
    int width, height, frames;
    bool horizontal;
    double scale;
    int w, h;
  } cases[] = {
      {60, 240, 4, false, 2.0, 30, 30},  // a double-resolution strip of four frames
      {60, 240, 1, false, 2.0, 30, 120},
      {303, 50, 3, true, 1.0, 101, 50},
      {61, 241, 4, false, 2.0, 30, 30},
      {60, 240, 0, false, 1.0, 60, 240},  // no frame count: one frame
  };
  for (const Case& c : cases) {
    ISkinImage image;
    image.width = c.width, image.height = c.height, image.frames = c.frames, image.horizontal = c.horizontal;
    image.scaleX = image.scaleY = c.scale;
    const IResizeLayout layout = FrameBoundsAt(7, 9, image);
    // The frame count divides one side only, the width for a horizontal strip and the height
    // otherwise, and the picture's scale then divides both. For 61 by 241 with four frames at 2.0
    // that gives 30.5 and 30.125, both cut to 30.
    EXPECT_EQ(layout.Resolve(0, 0, 1.0, 1.0), IBounds(7, 9, 7 + c.w, 9 + c.h)) << c.width << "x" << c.height;
    // Shows that the position-and-size set was used, with the selector and the edge set left at
    // zero.
    EXPECT_EQ(layout.left1.value + layout.right1.mode + layout.selector, 0);
  }
}

}  // namespace
