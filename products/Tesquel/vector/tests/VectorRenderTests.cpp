// The element renderer: shapes drawn into a small editor bitmap and read at known pixels,
// layers choosing their element, animation, gradients, shadows, text placement, the composite
// and the failures that must draw nothing.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/CairoFontFace.h"
#include "products/Tesquel/vector/VectorGraphic.h"
#include "products/Tesquel/vector/tests/VectorCanvas.h"

namespace {

// These are the same colours in two forms: packed with alpha in the top byte, as pixels are read
// back, and as IArgbColour, as elements are given them. A change to one line needs the same change
// in the other.
constexpr uint32_t kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu;
const IArgbColour kRedColour(255, 255, 0, 0), kGreenColour(255, 0, 255, 0), kBlueColour(255, 0, 0, 255);
// Right and bottom are exclusive, so a filled box covers the pixels 10 to 49 in both directions.
const IBounds kBox(10, 10, 50, 50);  // 40 x 40, centre (30, 30)

using VectorRender = VectorCanvas;

// The layer keeps the element; the returned pointer is for further settings and must not be used
// once the layer is gone.
VectorElement* Rect(VectorLayer& layer, const IArgbColour& c) {
  VectorElement* e = layer.AddRoundRect(0.0, 0.0);
  e->colour = c;
  return e;
}

struct Pixel {
  int x, y;
};

TEST_F(VectorRender, LayersDrawTheElementOfTheirState) {
  VectorLayer layer;
  Rect(layer, kRedColour);
  Rect(layer, kGreenColour);
  Rect(layer, kBlueColour);
  // A state beyond the elements is held to the nearest one: with three elements 7 shows the last
  // and -1 the first.
  const struct {
    int state;
    uint32_t shown;
  } cases[] = {{0, kRed}, {1, kGreen}, {2, kBlue}, {7, kBlue}, {-1, kRed}};
  for (const auto& c : cases) {
    Clear(kWhite);
    EXPECT_TRUE(layer.Draw(editor, kBox, c.state, nullptr));
    EXPECT_EQ(At(30, 30), c.shown) << c.state;
  }
  // Animated drawing always shows element 0.
  Clear(kWhite);
  EXPECT_TRUE(layer.DrawAnimated(editor, kBox, 0.9, nullptr));
  EXPECT_EQ(At(30, 30), kRed);

  // Skipped layers: hidden (true), empty (false), a text layer while texts are hidden (true).
  VectorLayer empty, text;
  layer.visible = false;
  text.AddTextPath(HeapString("Tq"), nullptr, 20, 1, 0, 1, 1)->colour = kRedColour;
  text.textShown = false;
  Clear(kWhite);
  EXPECT_TRUE(layer.Draw(editor, kBox, 0, nullptr));
  EXPECT_FALSE(empty.Draw(editor, kBox, 0, nullptr));
  EXPECT_TRUE(text.Draw(editor, kBox, 0, nullptr));
  EXPECT_TRUE(text.DrawAnimated(editor, kBox, 0.5, nullptr));
  EXPECT_TRUE(Changed(kWhite).IsEmpty());
  // Showing the same layer again proves that the flag kept the bitmap white, and not a text that
  // could not be drawn at all.
  text.textShown = true;
  EXPECT_TRUE(text.Draw(editor, kBox, 0, nullptr));
  EXPECT_FALSE(Changed(kWhite).IsEmpty());
}

TEST_F(VectorRender, GraphicsDrawTheirLayersUnlessInvisible) {
  VectorGraphic graphic;
  // False means there was nothing to draw from, whereas an invisible graphic below counts as
  // handled and returns true.
  EXPECT_FALSE(graphic.Draw(editor, kBox, 0, nullptr)) << "no layers";
  auto* layer = new VectorLayer();
  Rect(*layer, kRedColour);
  ASSERT_TRUE(graphic.AddLayer(layer));
  graphic.visible = false;
  EXPECT_TRUE(graphic.Draw(editor, kBox, 0, nullptr));
  EXPECT_TRUE(graphic.DrawAnimated(editor, kBox, 1.0, nullptr));
  EXPECT_TRUE(Changed(kWhite).IsEmpty());
  graphic.visible = true;
  EXPECT_TRUE(graphic.Draw(editor, kBox, 0, nullptr));
  EXPECT_EQ(At(30, 30), kRed);
}

// Shapes at pixels their geometry fixes: a case sets an element up in a 40 x 40 box at (10, 10)
// and names pixels inked (not white) and pixels left white.
TEST_F(VectorRender, OutlinesByKind) {
  const struct {
    const char* what;
    std::function<void(VectorLayer&)> make;
    std::vector<Pixel> inked, white;
  } cases[] = {
      {"round rect, only the bottom-left corner round",
       [](VectorLayer& l) {
         VectorElement* e = Rect(l, kRedColour);
         // The rounding circle is centred at (20, 40). The middle of pixel (10, 49) is about 13.4
         // px away, outside the radius of 10, so it stays white, while (11, 38) lies above the
         // curve on the straight side.
         e->cornerRadius = 50.0;  // 10 px
         e->roundTopLeft = e->roundTopRight = e->roundBottomRight = false;
       },
       {{10, 10}, {49, 10}, {49, 49}, {11, 38}},
       {{10, 49}}},
      {"its shadow rounds all four",
       [](VectorLayer& l) {
         // With a fully transparent shape, whatever ink appears comes from the shadow.
         VectorElement* e = Rect(l, IArgbColour(0, 0, 0, 0));
         e->cornerRadius = 50.0;
         e->roundTopLeft = e->roundTopRight = e->roundBottomRight = false;
         e->shadow = true;
         e->shadowOpacity = 100.0;
       },
       {{30, 30}, {10, 30}, {30, 10}},
       {{10, 10}, {49, 10}, {49, 49}, {10, 49}}},
      {"open arc from 0 to 90, stroked",
       [](VectorLayer& l) {
         VectorElement* e = l.AddElement(kArc);
         // Angles run clockwise from the top, so the arc goes from (30, 10) to (50, 30). The chord
         // between those ends has its middle at (40, 20), which must stay white while the arc is
         // open.
         e->arcStart = 0.0, e->arcEnd = 90.0, e->arcClosed = 0.0;
         e->filled = false, e->lineWidth = 10.0;  // 2 px
       },
       {{44, 15}, {30, 10}, {49, 30}},
       {{40, 20}, {44, 44}, {15, 15}}},
      {"the same arc closed by its chord",
       [](VectorLayer& l) {
         VectorElement* e = l.AddElement(kArc);
         // Leaving arcClosed at its default closes the arc, and the chord's middle (40, 20) is now
         // inked.
         e->arcStart = 0.0, e->arcEnd = 90.0;
         e->filled = false, e->lineWidth = 10.0;
       },
       {{44, 15}, {40, 20}},
       {{44, 44}}},
      {"ticks 0 to 360 in 4: up, right, down, left",
       [](VectorLayer& l) {
         VectorElement* e = l.AddElement(kTicks);
         // The step is 360 / 4 = 90 degrees, and the tick at 360 would fall on the one at 0, so
         // four directions show.
         e->tickCount = 4, e->lineWidth = 10.0;
       },
       {{30, 15}, {45, 30}, {30, 45}, {15, 30}},
       {{37, 22}, {22, 37}}},
      {"ticks 0 to 270 in 2: the end is drawn",
       [](VectorLayer& l) {
         VectorElement* e = l.AddElement(kTicks);
         // The count is of steps, not of ticks: 270 / 2 = 135 puts ticks at 0, 135 and 270. The
         // one at 135 points down and right, through (40, 40).
         e->tickEnd = 270.0, e->tickCount = 2, e->lineWidth = 10.0;
       },
       {{30, 15}, {15, 30}, {40, 40}},
       {{45, 30}, {30, 45}}},
      {"a curve node at 256 is the middle",
       [](VectorLayer& l) {
         VectorElement* e = l.AddElement(kCurvePath);
         // The box spans 256 units around the middle, so 128 lands on 10, 256 on 30 and 384 on 50.
         // The three points of each node coincide, which makes the sides straight: a triangle with
         // its corners at (10, 10), (50, 10) and (30, 50).
         for (const auto& [x, y] : {std::pair{128.0, 128.0}, std::pair{384.0, 128.0}, std::pair{256.0, 384.0}})
           e->AddCurveNode({x, y, x, y, x, y});
         e->colour = kRedColour;
       },
       {{29, 47}, {30, 47}, {20, 12}, {40, 12}},
       {{20, 47}, {40, 47}}},
      {"ellipse narrowed to half its width",
       [](VectorLayer& l) { l.AddElement(kEllipse)->ellipseAspect = 50.0; },
       {{30, 30}, {22, 30}, {30, 13}},
       {{18, 30}, {42, 30}}},
      {"triangle, apex up",
       [](VectorLayer& l) { l.AddElement(kTriangle); },
       {{30, 12}, {12, 48}, {47, 48}},
       {{12, 14}, {47, 14}}},
      {"segment path in units times the scale",
       [](VectorLayer& l) {
         VectorElement* e = l.AddElement(kSegmentPath);
         // A unit is 2 px from the box's corner, so 5 lands on 10 + 5 x 2 = 20 and 15 on 40. The
         // box's own size plays no part.
         e->scaleX = e->scaleY = 2.0;
         const VectorPathSegment steps[] = {{5, 5, 0, 0, 0, 0, VectorPathSegment::kMoveTo},
                                            {15, 5, 0, 0, 0, 0, VectorPathSegment::kLineTo},
                                            {15, 15, 0, 0, 0, 0, VectorPathSegment::kLineTo},
                                            {5, 15, 0, 0, 0, 0, VectorPathSegment::kLineTo},
                                            {0, 0, 0, 0, 0, 0, VectorPathSegment::kClose}};
         for (const auto& s : steps) e->AddSegment(s);
       },
       {{21, 21}, {38, 38}},
       {{18, 30}, {42, 30}}},
      {"one-sided horizontal lines from the centre down",
       [](VectorLayer& l) {
         // Lines fall at y = 30 and 40; the one-sided flag suppresses the one at 20, and 35 lies
         // in the gap.
         VectorElement* e = l.AddHorizontalLines(0.0, 100.0, 50.0, true);  // every 10 px
         e->lineWidth = 5.0;                                               // 1 px
       },
       {{30, 30}, {30, 40}, {12, 40}},
       {{30, 20}, {30, 35}}},
      {"vertical lines both sides of the centre",
       [](VectorLayer& l) {
         // Without a one-sided flag the lines go both ways from x = 30, to 40 and to 20, with gaps
         // at 35 and 25.
         VectorElement* e = l.AddElement(kVerticalLines);
         e->vlinesSpacing = 50.0;  // every 10 px
         e->lineWidth = 5.0;
       },
       {{30, 30}, {40, 15}, {20, 45}},
       {{35, 30}, {25, 20}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear(kWhite);
    VectorLayer layer;
    c.make(layer);
    // The steps below adjust and draw element 0 alone, so a case that added a second one would
    // leave it untested.
    ASSERT_EQ(layer.Count(), 1);
    // The default colour, white, would not show on white.
    if (layer.At(0)->colour == IArgbColour(255, 255, 255, 255)) layer.At(0)->colour = IArgbColour();
    layer.Draw(editor, kBox, 0, nullptr);
    // Inked means anything but pure white, so a partly covered edge pixel passes. White is exact,
    // so the pixels listed there must keep clear of antialiased edges.
    for (const Pixel& p : c.inked) EXPECT_NE(At(p.x, p.y), kWhite) << "inked " << p.x << "," << p.y;
    for (const Pixel& p : c.white) EXPECT_EQ(At(p.x, p.y), kWhite) << "white " << p.x << "," << p.y;
  }
}

TEST_F(VectorRender, AnimationMovesByTheBox) {
  VectorLayer layer;
  VectorElement* e = Rect(layer, kRedColour);
  e->moveOn = e->moveAnimated = true;
  // The target is in percent of the box, and negative is up. At t = 0.5 the square has moved 20 px
  // and its last row goes from 49 to 29; at 1.0 it has moved 40 px and left the rows checked.
  e->moveXTo = 0.0, e->moveYTo = -100.0;
  const struct {
    double t;
    int lastRedRow;  // -1: none
  } cases[] = {{0.0, 49}, {0.5, 29}, {0.25, 39}, {1.0, -1}};
  for (const auto& c : cases) {
    Clear(kWhite);
    layer.DrawAnimated(editor, kBox, c.t, nullptr);
    for (int y = 10; y < 50; ++y) EXPECT_EQ(At(30, y), y <= c.lastRedRow ? kRed : kWhite) << c.t << " row " << y;
  }
  // State drawing puts every animation at its start.
  Clear(kWhite);
  layer.Draw(editor, kBox, 0, nullptr);
  EXPECT_EQ(At(30, 49), kRed);

  // A rotation by 90 degrees about the centre turns a bar standing in the left half to the top.
  VectorLayer turned;
  VectorElement* bar = Rect(turned, kBlueColour);
  // The bar covers x 20 to 40 and y 10 to 50. Turned about (30, 30) it covers x 10 to 50 and y 20
  // to 40, so (12, 30) becomes blue and (30, 12) white.
  bar->rectAspect = 50.0;  // 20 px wide, centred
  bar->rotateOn = true;
  bar->angle = 90.0;
  Clear(kWhite);
  turned.Draw(editor, kBox, 0, nullptr);
  EXPECT_EQ(At(12, 30), kBlue);
  EXPECT_EQ(At(47, 30), kBlue);
  EXPECT_EQ(At(30, 25), kBlue);
  EXPECT_EQ(At(30, 12), kWhite);
  EXPECT_EQ(At(30, 45), kWhite);
}

TEST_F(VectorRender, GradientStopsLieWhereTheirOffsetsSay) {
  for (bool horizontal : {false, true}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    VectorLayer layer;
    // No stop is green, so a fill that ignored the gradient would fail each of the checks below.
    VectorElement* e = Rect(layer, kGreenColour);
    e->gradient = true;
    e->gradientHorizontal = horizontal;
    // Apart by a hair, as the meter bars' zones: stops at one offset keep the order they were
    // added in, which a vertical gradient reverses.
    e->AddGradientStop(kRedColour, 0.0);
    e->AddGradientStop(kRedColour, 0.75);
    // The colour changes 0.75 x 40 = 30 px along: at x = 40 from the left, or at y = 50 - 30 = 20
    // from the bottom. The pixels read lie 3 px to either side of that edge.
    e->AddGradientStop(kBlueColour, 0.7501);
    e->AddGradientStop(kBlueColour, 1.0);
    Clear(kWhite);
    layer.Draw(editor, kBox, 0, nullptr);
    if (horizontal) {  // from the left: red to three quarters of the width
      EXPECT_EQ(At(37, 30), kRed);
      EXPECT_EQ(At(43, 30), kBlue);
    } else {  // from the bottom: blue in the top quarter
      EXPECT_EQ(At(30, 17), kBlue);
      EXPECT_EQ(At(30, 23), kRed);
      EXPECT_EQ(At(30, 48), kRed);
    }
  }
}

TEST_F(VectorRender, ShadowsBlendAndTheSurfaceForAFixedShadow) {
  // A relative shadow stays inside the bounds; a fixed-size one below and right of them gets
  // room (four times its offset).
  for (bool fixed : {false, true}) {
    SCOPED_TRACE(fixed ? "fixed" : "relative");
    VectorLayer layer;
    // The offset is 3 px for the fixed panel and relative for the other, whose shape and shadow
    // share the box.
    VectorElement* e = layer.AddPanel(fixed, 0.0, kRedColour, true, 1.0, true, fixed ? 3.0 : 10.0,
                                      fixed ? 3.0 : 10.0, 50.0, 0.0);
    Clear(kWhite);
    layer.Draw(editor, kBox, 0, nullptr);
    EXPECT_EQ(At(30, 30), kRed);
    // The fixed shadow ends 3 px past the box, at 53, so (51, 51) is inside it and (53, 53) is
    // just outside.
    const uint32_t beyond = At(51, 51);
    if (fixed) {
      EXPECT_NEAR(Red(beyond), 128, 1) << "black at half opacity over white";
      EXPECT_EQ(At(53, 53), kWhite);
    } else {
      EXPECT_EQ(beyond, kWhite);
    }
    // The blend weighs the shape, never its shadow.
    Clear(kWhite);
    e->colour = kBlueColour;
    const IBlendSpec half(0, 0.5f);
    layer.Draw(editor, kBox, 0, &half);
    // Pixel (12, 12) is under the shape but above and left of where the shadow starts, so it shows
    // the blend against plain white.
    EXPECT_NEAR(Red(At(12, 12)), 127, 1) << "half blue over white";
    EXPECT_NEAR(Blue(At(12, 12)), 255, 1);
    // The shadow at full strength leaves 128 of white's red, and half blue halves that to about
    // 63. Were the shadow weighed as well, at a quarter black, some 96 would remain.
    EXPECT_NEAR(Red(At(30, 30)), 63, 1) << "half blue over the half-black shadow";
    if (fixed) {
      EXPECT_NEAR(Red(At(51, 51)), 128, 1);
    }
  }
}

TEST_F(VectorRender, TextPathSitsByAdvanceAndItsShadowByInk) {
  const char* kText = "  W  ";  // blanks widen the advance, not the ink
  const int kSize = 20;
  Make(200, 60);
  const IBounds box(0, 0, 200, 60);
  // Draws the same centred text either as itself or, made transparent, as its shadow alone, and
  // returns the bounds of what changed, so that the two placements can be compared.
  const auto inkBox = [&](bool shadowOnly) {
    VectorLayer layer;
    VectorElement* e = layer.AddTextPath(HeapString(kText), "Verdana", kSize, 0, 0, 1, 1);
    e->colour = shadowOnly ? IArgbColour(0, 0, 0, 0) : IArgbColour(255, 0, 0, 0);
    e->shadow = shadowOnly;
    e->shadowOpacity = 100.0;
    Clear(kWhite);
    layer.Draw(editor, box, 0, nullptr);
    return Changed(kWhite);
  };
  const IBounds text = inkBox(false), shadow = inkBox(true);
  ASSERT_FALSE(text.IsEmpty());
  ASSERT_FALSE(shadow.IsEmpty());

  // Nothing is drawn here; cairo needs a surface before it can give a context to measure with.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  // The expected positions hold only if this is the face and size the renderer uses, so both must
  // match the AddTextPath call above.
  cairo_set_font_face(cr, platform::ResolvedCairoFace("Verdana", false, platform::FontSlant::Upright));
  cairo_set_font_size(cr, kSize);
  cairo_text_extents_t e;
  cairo_text_extents(cr, kText, &e);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  // Centred by advance, the ink starts at 100 - advance/2 + bearing; by ink, at 100 - width/2 + bearing.
  EXPECT_NEAR(text.left, 100.0 - e.x_advance / 2.0 + e.x_bearing, 1.0);
  EXPECT_NEAR(shadow.left, 100.0 - e.width / 2.0 + e.x_bearing, 1.0);
  // The bearing cancels out and leaves (width - advance) / 2, so the limit asks for an advance
  // more than 10 px wider than the ink.
  EXPECT_LT(text.left - shadow.left, -5) << "the blanks' width, halved";
}

TEST_F(VectorRender, FontTextGoesThroughTheEditorsFonts) {
  VectorLayer layer;
  VectorElement* e = layer.AddFontText(HeapString("88"), nullptr, 14, 1, 0, 1);
  e->colour = kRedColour;
  layer.Draw(editor, kBox, 0, nullptr);
  const IBounds ink = Changed(kWhite);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.left, kBox.left);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30.0, 2.0) << "centred vertically";
  // Glyph edges are mixed with the white ground, so the pixel with the least green is the best
  // covered one. Its red stays at 255 for red text and would drop for black.
  uint32_t reddest = kWhite;
  for (int x = ink.left; x < ink.right; ++x)
    for (int y = ink.top; y < ink.bottom; ++y)
      if (Green(At(x, y)) < Green(reddest)) reddest = At(x, y);
  EXPECT_EQ(Red(reddest), 255) << "in the element's colour";
}

TEST_F(VectorRender, FailuresDrawNothing) {
  VectorLayer layer;
  Rect(layer, kRedColour);
  // In turn: no width, no height, right before left, and a width beyond the 32767 pixels a cairo
  // image surface can have. Draw returns true for each, so its result does not tell whether
  // anything was drawn.
  const IBounds cases[] = {{10, 10, 10, 50}, {10, 10, 50, 10}, {10, 10, 5, 50}, {0, 0, 40000, 50}};
  for (const IBounds& b : cases) {
    EXPECT_TRUE(layer.Draw(editor, b, 0, nullptr));
    EXPECT_TRUE(Changed(kWhite).IsEmpty()) << b.left << " " << b.right;
  }
  layer.At(0)->visible = false;
  EXPECT_TRUE(layer.Draw(editor, kBox, 0, nullptr));
  EXPECT_TRUE(Changed(kWhite).IsEmpty());
}

TEST_F(VectorRender, CachedSurfacesDrawTheSamePicture) {
  VectorGraphic graphic;
  auto* layer = new VectorLayer();
  // Round corners and a half-transparent shadow give the picture partly covered pixels, which
  // would change if they were laid over themselves.
  VectorElement* e = layer->AddPanel(false, 30.0, kRedColour, true, 1.0, true, 5.0, 5.0, 40.0, 0.0);
  e->gradient = true;
  e->AddGradientStop(kBlueColour, 0.0);
  e->AddGradientStop(kGreenColour, 1.0);
  // The layer already holds its element here, because the graphic counts states when a layer is
  // added.
  graphic.AddLayer(layer);
  const auto picture = [&] {
    Clear(kWhite);
    graphic.Draw(editor, kBox, 0, nullptr);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) pixels.push_back(At(x, y));
    return pixels;
  };
  const std::vector<uint32_t> fresh = picture();
  graphic.SetSurfaceCaching(true);
  EXPECT_EQ(picture(), fresh);
  // The comparison has no tolerance: a kept surface that was not wiped before reuse would gather
  // the shadow twice and come out darker.
  EXPECT_EQ(picture(), fresh) << "drawn again on the kept surface";
  graphic.SetSurfaceCaching(false);
  EXPECT_EQ(picture(), fresh);
}

}  // namespace
