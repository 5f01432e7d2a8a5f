// The surface effects on 5 x 5 surfaces with one lit pixel, against results worked out by hand
// from their integer weights, and the composite of premultiplied and straight pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "products/Tesquel/vector/VectorElement.h"
#include "products/Tesquel/vector/VectorSurfaceEffects.h"
#include "products/Tesquel/vector/tests/VectorCanvas.h"

namespace {

// A 5 x 5 ARGB32 surface, transparent but for one pixel.
class Surface {
 public:
  explicit Surface(uint32_t lit, int x = 2, int y = 2) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 5, 5)) {
    cairo_surface_flush(s);
    Row(y)[x] = lit;
    cairo_surface_mark_dirty(s);
  }
  ~Surface() { cairo_surface_destroy(s); }
  uint32_t* Row(int y) const {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
  }
  uint32_t At(int x, int y) const {
    cairo_surface_flush(s);
    return Row(y)[x];
  }
  cairo_surface_t* s;
};

struct Expected {
  int x, y;
  uint32_t pixel;
};

TEST(VectorEffects, BlurSpreadsByItsIntegerWeights) {
  // Radius 3: weights 77, 80, 77 (sum 234). Across: 255 -> 83, 87, 83; then down the columns.
  {
    Surface surface(0xffffffffu);
    tesquel::BlurSurface(surface.s, 5, 3);
    const Expected cases[] = {{2, 2, 0x1d1d1d1du}, {2, 1, 0x1c1c1c1cu}, {1, 2, 0x1c1c1c1cu}, {1, 1, 0x1b1b1b1bu},
                              {3, 3, 0x1b1b1b1bu}, {0, 0, 0u},          {2, 0, 0u},          {4, 2, 0u}};
    for (const Expected& e : cases) EXPECT_EQ(surface.At(e.x, e.y), e.pixel) << e.x << "," << e.y;
  }
  // Radius 7: weights 59, 70, 77, 80, 77, 70, 59 (sum 492): 255 -> 41 at the centre, 36 two off;
  // down: 41 -> 6, 36 two rows off -> 5.
  {
    Surface surface(0xffffffffu);
    tesquel::BlurSurface(surface.s, 5, 7);
    EXPECT_EQ(surface.At(2, 2), 0x06060606u);
    EXPECT_EQ(surface.At(0, 0), 0x05050505u);
  }
  // Beyond 11 pixels the weights are 0: a radius of a million blurs as one of 24 does.
  {
    Surface huge(0xffffffffu), cut(0xffffffffu);
    tesquel::BlurSurface(huge.s, 5, 1000000);
    tesquel::BlurSurface(cut.s, 5, 24);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(huge.At(x, y), cut.At(x, y));
    EXPECT_NE(cut.At(2, 2), 0u);
  }
  // Channels blur apart.
  {
    Surface surface(0x80ff4000u);
    tesquel::BlurSurface(surface.s, 5, 3);
    EXPECT_EQ(surface.At(2, 2), 0x0e1d0700u);  // 128 -> 43 -> 14; 255 -> 29; 64 -> 21 -> 7
  }
}

TEST(VectorEffects, EmbossAndEdgesFromTheLuminanceAround) {
  // Strength 1 scales by a tenth. Luminance 255 at the centre.
  const struct {
    const char* what;
    void (*apply)(cairo_surface_t*, double);
    Expected cases[6];
  } effects[] = {
      // Emboss weights the lit pixel 2 from the upper left, 1 from above or left, -2 from the lower right.
      {"emboss",
       tesquel::EmbossSurface,
       {{1, 1, 0x00333333u}, {2, 1, 0x00191919u}, {1, 2, 0x00191919u}, {3, 3, 0u}, {2, 2, 0xffffffffu}, {3, 1, 0u}}},
      // Sobel: diagonal neighbours see |(255, 255)| = 360, straight ones 2 x 255.
      {"edge",
       tesquel::EnhanceEdges,
       {{1, 1, 0x00242424u}, {2, 1, 0x00333333u}, {1, 2, 0x00333333u}, {3, 3, 0x00242424u}, {2, 2, 0xffffffffu},
        {3, 2, 0x00333333u}}},
  };
  for (const auto& effect : effects) {
    SCOPED_TRACE(effect.what);
    Surface surface(0xffffffffu);
    effect.apply(surface.s, 1.0);
    for (const Expected& e : effect.cases) EXPECT_EQ(surface.At(e.x, e.y), e.pixel) << e.x << "," << e.y;
    // The outermost rows and columns become transparent black, a lit one too.
    Surface border(0xffffffffu, 0, 2);
    effect.apply(border.s, 1.0);
    EXPECT_EQ(border.At(0, 2), 0u);
    EXPECT_EQ(border.At(1, 2), effect.apply == tesquel::EmbossSurface ? 0u : 0x00333333u);
  }
  // Darkening clamps at 0; strength 10 lights to the full 255.
  Surface strong(0xff404040u);
  tesquel::EmbossSurface(strong.s, 10.0);
  EXPECT_EQ(strong.At(1, 1), 0x00808080u);  // 2 x 64
  EXPECT_EQ(strong.At(3, 3), 0u);
}

TEST(VectorEffects, SurfacesOfOtherFormatsOrInErrorStayAsTheyAre) {
  cairo_surface_t* wide = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, 5, 5);
  cairo_surface_flush(wide);
  cairo_image_surface_get_data(wide)[24] = 0xff;
  cairo_surface_mark_dirty(wide);
  tesquel::BlurSurface(wide, 5, 3);
  tesquel::EmbossSurface(wide, 1.0);
  cairo_surface_flush(wide);
  EXPECT_EQ(cairo_image_surface_get_data(wide)[24], 0xff);
  cairo_surface_destroy(wide);
  cairo_surface_t* failed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, 5);
  EXPECT_NE(cairo_surface_status(failed), CAIRO_STATUS_SUCCESS);
  tesquel::BlurSurface(failed, 5, 3);
  tesquel::EnhanceEdges(failed, 1.0);
  tesquel::PremultiplySurface(failed);
  cairo_surface_destroy(failed);
}

// The composite of a drawn (premultiplied) surface equals the straight-alpha blend of its
// un-premultiplied colours within rounding; pixels an effect wrote count as straight colours.
using VectorComposite = VectorCanvas;

TEST_F(VectorComposite, PremultipliedAndStraightPixelsLandAsTheirColoursSay) {
  const struct {
    uint32_t pixel;
    bool straight;
    uint32_t background;
    int red;  // expected red, within 1
  } cases[] = {
      {0x80400000u, false, kBlack, 64},   // red 128 (un-premultiplied) at half alpha over black
      {0x80400000u, false, kWhite, 191},  // 128 x 128/255 + 255 x 127/255
      {0xff7f0000u, false, kBlack, 127},
      {0x80c80000u, true, kBlack, 100},   // 200 at half alpha
      {0x00ff0000u, true, kBlack, 0},     // no alpha, no colour
      {0x00ff0000u, true, kWhite, 255},
  };
  for (const auto& c : cases) {
    Clear(c.background);
    Surface surface(c.pixel);
    VectorElement::BlitSurface(editor, surface.s, IBounds(10, 10, 15, 15), c.straight);
    EXPECT_NEAR(Red(At(12, 12)), c.red, 1) << std::hex << c.pixel;
    EXPECT_EQ(At(11, 11), c.background) << "transparent pixels";
  }
}

}  // namespace
